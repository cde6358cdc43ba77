/*
 * Reads a PDF back through poppler's command-line tools, each program given up to 30 seconds.
 * TPdfFile copies the given bytes into print.pdf in its own temporary folder, and Info and TextIn
 * hand that path to pdfinfo and pdftotext through RunTool, which returns their standard output.
 */
#include "PdfFile.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

QString RunTool(const QString& AProgram, const QStringList& AArguments) {
    QProcess process;
    process.start(AProgram, AArguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << AProgram.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << AProgram.toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// FDir is declared before FPath, so the folder exists before its path is taken.
TPdfFile::TPdfFile(const QByteArray& APdf) : FPath(FDir.filePath("print.pdf")) {
    QFile file(FPath);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(APdf);
}

QString TPdfFile::Info() const {
    return RunTool("pdfinfo", {FPath});
}

std::string TPdfFile::TextIn(int APage, const QRectF& ABox) const {
    const QRectF box = ABox.adjusted(2, 2, -2, -2);
    // pdftotext takes whole numbers, so each coordinate is rounded to the nearest point.
    const auto number = [](double AValue) { return QString::number(std::lround(AValue)); };
    const QString text = RunTool("pdftotext", {"-f", number(APage), "-l", number(APage), "-layout", "-x",
                                               number(box.left()), "-y", number(box.top()), "-W",
                                               number(box.width()), "-H", number(box.height()), FPath, "-"});
    return QString(text).remove(QRegularExpression("\\s")).toStdString();
}

#pragma once
// A PDF as a reader sees it, through poppler's pdfinfo and pdftotext.
#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

// Runs AProgram to its end and returns its standard output; a failure to
// start or a non-zero status fails the test.
QString RunTool(const QString& AProgram, const QStringList& AArguments);

class TPdfFile {
public:
    explicit TPdfFile(const QByteArray& APdf);
    QString Info() const;
    // The text inside ABox (in points) of page APage, whitespace removed; the
    // box is shrunk a little so the grid's frame and neighbours stay out.
    std::string TextIn(int APage, const QRectF& ABox) const;

private:
    QTemporaryDir FDir;
    QString FPath;
};

#include "ProgramIdentity.h"

#include <QApplication>

#include "ZendrikVersion.h"

// Q_INIT_RESOURCE may not stand inside a namespace; calling it keeps the
// icon's resource object from being left out of the static library.
static void InitIconResource() {
    Q_INIT_RESOURCE(zendrik_icon);
}

QIcon ProgramIcon() {
    InitIconResource();
    return QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(ZendrikVersion::AppId)));
}

QString ProgramTitle() {
    return QStringLiteral("Zendrik v%1.%2").arg(ZendrikVersion::Major).arg(ZendrikVersion::Minor);
}

void SetProgramIdentity() {
    QApplication::setApplicationName("Zendrik");
    QApplication::setOrganizationName("Tavlora");
    QApplication::setApplicationVersion(QLatin1String(ZendrikVersion::Text));
    QGuiApplication::setDesktopFileName(QLatin1String(ZendrikVersion::AppId));
    QApplication::setWindowIcon(ProgramIcon());
}

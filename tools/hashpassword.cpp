// Build step: reads the administrator password from the build's private file and writes the
// header that holds only its salted slow hash, so the password itself never reaches the app.
#include "platform/adminpassword.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PASSWORD_FILE HEADER\n", argv[0]);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray hash = brellow::hashAdminPassword(QString::fromUtf8(in.readAll()));
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    out.write("#pragma once\n// Generated at build time from the administrator password; see cmake/BuildSettings.cmake.\n"
              "namespace brellow::build {\ninline constexpr const char adminPasswordHash[] = \"");
    out.write(hash);  // the encoded form holds only letters, digits and $ , = + / -
    out.write("\";\n}\n");
    return out.commit() ? 0 : 1;
}

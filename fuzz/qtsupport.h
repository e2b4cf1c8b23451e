#pragma once
// What the targets on Qt code share.
#include "fuzzsupport.h"

#include <QByteArray>
#include <QCoreApplication>

namespace brellow::fuzz {

// Some Qt classes (the SQL drivers, the XML reader's codecs) want an application object; one is made
// on the first input and kept for the process.
inline void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "brellow-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
}

// The input as bytes, without a copy.
inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

}  // namespace brellow::fuzz

// Prepares an app data folder for bench/idle-frames.sh: past the first run (unit preference
// chosen, walk-through seen), and with a logo size given, a custom logo of that size switched on.
// Usage: bench_idle_setup DIR [WIDTHxHEIGHT]
#include "platform/privatestorage.h"
#include "store/storedatabase.h"
#include "store/storenames.h"
#include "store/stores.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <cstdio>

using namespace brellow;

namespace {

// Something a camera or a designer might hand over: gradients and shapes, so the file is a
// realistic JPEG rather than a flat colour that compresses to nothing.
QImage logoArtwork(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient background(0, 0, size.width(), size.height());
    background.setColorAt(0, QColor(20, 60, 140));
    background.setColorAt(1, QColor(230, 120, 40));
    painter.fillRect(image.rect(), background);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromHsv((i * 37) % 360, 160, 230, 160));
        painter.setPen(Qt::NoPen);
        const int d = size.height() / 5;
        painter.drawEllipse((i * 97) % size.width(), (i * 61) % size.height(), d, d);
    }
    return image;
}

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);  // fonts and painting
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: bench_idle_setup DIR [WIDTHxHEIGHT]\n");
        return 2;
    }
    QSize logoSize;
    if (args.size() == 3) {
        const auto m = QRegularExpression(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$")).match(args[2]);
        if (!m.hasMatch() || m.captured(1).toInt() == 0 || m.captured(2).toInt() == 0) {
            std::fprintf(stderr, "the logo size reads WIDTHxHEIGHT, e.g. 4000x3000\n");
            return 2;
        }
        logoSize = QSize(m.captured(1).toInt(), m.captured(2).toInt());
    }
    if (!QDir().mkpath(args[1])) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(args[1]));
        return 1;
    }

    PrivateStorage storage(args[1]);
    StoreDatabase database(storage.pathOf(storeDatabaseFileName));
    if (!database.isOpen()) {
        std::fprintf(stderr, "cannot open the stores: %s\n", qPrintable(database.errorText()));
        return 1;
    }
    Stores stores(database);
    stores.open(generalSettingsStore).set(unitPreferenceKey, QStringLiteral("standard"));
    Store firstRun = stores.open(firstRunStore);
    firstRun.set(QStringLiteral("firstRun"), QStringLiteral("done"));
    firstRun.set(QStringLiteral("firstRun2"), QStringLiteral("done"));

    if (logoSize.isValid()) {
        const QString id = QStringLiteral("0123ABCD-0000-4000-8000-00000000BEEF");
        QByteArray jpeg;
        {
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            logoArtwork(logoSize).save(&buffer, "JPEG", 90);
        }
        if (!storage.write(QStringLiteral("LOGO-") + id + QStringLiteral(".jpg"), jpeg)) {
            std::fprintf(stderr, "cannot write the logo file\n");
            return 1;
        }
        Store email = stores.open(emailSettingsStore);
        email.set(currentLogoIdKey, id);
        email.set(customLogoSwitchKey, QStringLiteral("true"));
        // Past the e-mail and logo settings' first build, which the start-up's priming would
        // otherwise run, switching the logo off.
        email.set(yourCompanyKey, QStringLiteral("Idle Print Co"));
    }
    return 0;
}

#pragma once
#include "platform/timer.h"

#include <QObject>
#include <QString>

namespace brellow {

class Clock;
class Glides;

// A short message shown over the current screen (a library clip such as "errorMC2"), with one of
// four timings:
// - ShortFade: added transparent, fades in over 0.5 s; 1000 ms after being added it fades out over
//   0.5 s and is removed 700 ms after that, at 1.7 s.
// - LongFade: the same with 2000 ms for both waits: fading out from 2.0 s, removed at 4.0 s.
// - Plain: added opaque and removed after the given time.
// - UntilClosed: opaque until close().
// Each wait acts once. Closing early (its close control, or its screen going away) removes the
// panel at once and cancels what was still to come; removed is reported exactly once. Destroying
// a shown panel counts as removing it. The Glides must outlive the panel.
class MessagePanel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    enum class Timing { ShortFade, LongFade, Plain, UntilClosed };
    Q_ENUM(Timing)

    static constexpr qint64 fadeMs = 500;

    // plainMs is the showing time of a Plain panel and ignored otherwise.
    MessagePanel(Clock& clock, Glides& glides, QString name, Timing timing, qint64 plainMs = 0,
                 QObject* parent = nullptr);
    ~MessagePanel() override;

    const QString& name() const { return m_name; }
    // Wording for this showing only, where one panel name serves several messages; empty (the
    // default) draws the panel's usual wording for its name.
    const QString& text() const { return m_text; }
    void setText(const QString& text);
    Timing timing() const { return m_timing; }
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    bool isShown() const { return m_state == State::Shown; }
    bool isRemoved() const { return m_state == State::Removed; }

    // Adds the panel on top and starts its timing. A panel is shown once; later calls do nothing.
    void show();
    // Removes the panel now, if it is shown.
    void close();

signals:
    void added();
    void removed();
    void opacityChanged();
    void shownChanged();
    void textChanged();

private:
    enum class State { Waiting, Shown, Removed };

    void startFadeOut();

    Glides& m_glides;
    QString m_name;
    QString m_text;
    Timing m_timing;
    State m_state = State::Waiting;
    double m_opacity;
    Timer m_hold;   // until the fade-out (fades) or the removal (plain)
    Timer m_after;  // from the fade-out to the removal
};

}  // namespace brellow

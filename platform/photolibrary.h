#pragma once
#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>
#include <utility>

namespace brellow {

// What the broker did in the photo picker: chose an image (its bytes, whole and unchanged),
// cancelled, or chose a file that could not be read.
struct PhotoChoice
{
    enum class Outcome { Picked, Cancelled, Unreadable };
    Outcome outcome = Outcome::Cancelled;
    QByteArray bytes;
};

// The device's photo library: an image picker that hands over the chosen image's bytes, at once
// or later.
class PhotoLibrary
{
public:
    using Handler = std::function<void(const PhotoChoice&)>;
    virtual ~PhotoLibrary() = default;
    // Opens the picker; `done` gets the broker's choice once, possibly after this call has
    // returned, possibly within it. False, and `done` is never called, where this device cannot
    // browse its photo library.
    virtual bool browse(Handler done) = 0;
};

// The desktop's photo library: an image file chooser (JPEG and PNG), opening in the user's
// Pictures folder. The chooser itself is the app window's file dialog, which attaches here once
// it exists; until then (and without a window, as in the start-up priming) nothing can be
// browsed. The file the broker chose is read here, at most maxBytes of it.
class FileChooserPhotoLibrary final : public QObject, public PhotoLibrary
{
    Q_OBJECT
    Q_PROPERTY(QUrl startFolder READ startFolder CONSTANT)

public:
    // Larger files are not read: no logo needs them, and reading one whole could exhaust memory.
    static constexpr qint64 maxBytes = 64 * 1024 * 1024;

    explicit FileChooserPhotoLibrary(QObject* parent = nullptr);

    bool browse(Handler done) override;

    // The user's Pictures folder, or the home folder where there is none.
    QUrl startFolder() const;
    bool chooserAttached() const { return m_attached; }

    // The window's chooser says it is there, and answers.
    Q_INVOKABLE void attachChooser() { m_attached = true; }
    Q_INVOKABLE void detachChooser();
    Q_INVOKABLE void chosen(const QUrl& file);
    Q_INVOKABLE void cancelled();

signals:
    // The window's chooser is to open.
    void openRequested();

private:
    void answer(const PhotoChoice& choice);

    bool m_attached = false;
    Handler m_pending;
};

// Test double. Each browse is counted; with `available` false nothing opens. With `answerAtOnce`
// the choice is handed over within browse(); otherwise the picker stays open until the test
// answers with pick(), cancel() or failRead().
class RecordingPhotoLibrary final : public PhotoLibrary
{
public:
    bool browse(Handler done) override
    {
        ++opened;
        if (!available)
            return false;
        m_pending = std::move(done);
        if (answerAtOnce)
            answer(*answerAtOnce);
        return true;
    }
    bool isOpen() const { return bool(m_pending); }
    // Each answers the open picker; false when none is open.
    bool pick(const QByteArray& bytes) { return answer({PhotoChoice::Outcome::Picked, bytes}); }
    bool cancel() { return answer({PhotoChoice::Outcome::Cancelled, {}}); }
    bool failRead() { return answer({PhotoChoice::Outcome::Unreadable, {}}); }

    bool available = true;
    std::optional<PhotoChoice> answerAtOnce;
    int opened = 0;

private:
    bool answer(const PhotoChoice& choice)
    {
        if (!m_pending)
            return false;
        Handler done = std::exchange(m_pending, nullptr);
        done(choice);
        return true;
    }

    Handler m_pending;
};

}  // namespace brellow

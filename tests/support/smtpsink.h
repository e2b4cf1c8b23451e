#pragma once
// A local SMTP sink (tests/e2e/smtpsink.py) as a child process, for the mail tests that relay
// through SMTP: each message it takes lands in its folder as 1.eml, 2.eml ... with its envelope.
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace brellow::test {

class SmtpSink
{
public:
    // script: the sink's path, as the test finds it (QFINDTESTDATA("smtpsink.py")). A stalling
    // sink takes each message's data (as N.stalled) and never answers it.
    enum class Mode { Answer, StallAfterData };
    bool start(const QString& script, Mode mode = Mode::Answer)
    {
        m_process.setProgram(QStringLiteral("python3"));
        QStringList arguments{script, m_dir.path()};
        if (mode == Mode::StallAfterData)
            arguments << QStringLiteral("--stall-after-data");
        m_process.setArguments(arguments);
        m_process.start();
        const QDeadlineTimer deadline(20000);
        if (!m_process.waitForStarted(int(deadline.remainingTime())))
            return false;
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
                return false;
        const QList<QByteArray> words = m_process.readLine().trimmed().split(' ');
        m_port = words.size() == 2 && words[0] == "listening" ? words[1].toInt() : 0;
        return m_port > 0;
    }
    ~SmtpSink()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    QString url() const { return QStringLiteral("smtp://127.0.0.1:%1").arg(m_port); }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

}  // namespace brellow::test

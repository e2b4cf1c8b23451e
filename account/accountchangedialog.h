#pragma once
#include "ui/screen.h"

namespace brellow {

// A small dialog over the account details that changes one thing of the account: a new value,
// its confirmation and the current password, all typed. `errorWarn` shows while the two typings
// differ; `changeBtn` starts dimmed, is dimmed whenever they differ, and comes on when they agree
// and a current password is typed. While the service is asked, changeBtn takes no touches.
class AccountChangeDialog : public brellow::Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made in C++")

public:
    AccountChangeDialog(AppContext& context, const QString& className, const QUrl& view, QString valueField,
                        QString confirmField, QString passwordField, QObject* parent = nullptr);

    const QString& value() const { return at(m_valueField).text(); }
    const QString& confirmation() const { return at(m_confirmField).text(); }
    const QString& password() const { return at(m_passwordField).text(); }

    // changeBtn takes no touches while waiting, and is on again after.
    void setWaiting(bool waiting);
    // A current password the device does not hold: only that field empties, the new values stay
    // for the next try, and changeBtn is dimmed until a password is typed again.
    void refusePassword();

private:
    void applyRule();

    QString m_valueField;
    QString m_confirmField;
    QString m_passwordField;
};

}  // namespace brellow

#pragma once
#include <QByteArray>
#include <QString>

namespace brellow {

// The administrator password never enters the app: the build keeps a salted slow hash of it
// (argon2id, in libsodium's encoded form, which carries its salt and cost), and the login compares
// the typed password with that hash. The service checks the real credentials on every upload.

// The encoded hash of a password; the empty password has none (the empty text), so a build
// without an administrator password unlocks nothing.
QByteArray hashAdminPassword(const QString& password);

// Whether the typed password is the one the hash was made from. Never true for an empty hash.
bool adminPasswordMatches(const QByteArray& encodedHash, const QString& typed);

}  // namespace brellow

#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace menucfg::server {

// The server's secrets through libsodium: password hashes (Argon2id, salted, slow on purpose)
// and session tokens (random, kept in the database only as a digest).

// Makes libsodium ready; false when it cannot start (no usable source of randomness).
bool initSecrets();

// An Argon2id hash of the password in the library's own text form (salt and costs included).
// Throws std::runtime_error when memory for the hash is not available.
QByteArray hashPassword(QByteArrayView password);

// Whether the password matches the stored hash. An empty or malformed hash matches nothing, but
// costs the same time as a real check, so that the answer does not tell that the operator has no
// password (or does not exist).
bool verifyPassword(const QByteArray &storedHash, QByteArrayView password);

// 256 random bits as 64 lower-case hexadecimal digits.
QByteArray newSessionToken();
// Whether a bearer text has the form of a session token (checked before the body is read).
bool looksLikeSessionToken(QByteArrayView text);
// The digest under which a session is stored: whoever reads the table cannot use what he reads.
QByteArray tokenDigest(QByteArrayView token);

// Equality in time that depends only on the expected length.
bool sameSecret(QByteArrayView given, QByteArrayView expected);

} // namespace menucfg::server

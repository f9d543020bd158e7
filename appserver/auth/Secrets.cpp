/*
 * Wraps libsodium for the server's password hashes and session tokens, and initSecrets must
 * succeed before the other calls use the library. Tokens go out as hex, are screened by shape
 * before any lookup, and are stored only through tokenDigest. sameSecret compares texts without
 * stopping at the first difference.
 */
#include "Secrets.h"

#include <sodium.h>
#include <stdexcept>

namespace menucfg::server {

namespace {

constexpr qsizetype TokenBytes = 32;

// A hash of a password nobody knows, checked in place of a missing one.
const QByteArray &decoyHash()
{
    static const QByteArray hash = hashPassword("senha que ninguém tem");
    return hash;
}

QByteArray toHex(const unsigned char *bytes, size_t size)
{
    // sodium_bin2hex writes two digits per byte plus a terminating zero, so 32 bytes need 65
    // places and leave 64 digits.
    QByteArray hex(qsizetype(size * 2 + 1), Qt::Uninitialized);
    sodium_bin2hex(hex.data(), size_t(hex.size()), bytes, size);
    hex.chop(1); // the terminating zero
    return hex;
}

} // namespace

bool initSecrets()
{
    return sodium_init() >= 0;
}

QByteArray hashPassword(QByteArrayView password)
{
    char out[crypto_pwhash_STRBYTES];
    // The interactive costs (64 MiB, two passes): a sign-in stays well under a second while a
    // stolen table costs an attacker that much memory per guess.
    if (crypto_pwhash_str(out, password.data(), static_cast<unsigned long long>(password.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("memória insuficiente para calcular o hash da senha");
    return QByteArray(out);
}

bool verifyPassword(const QByteArray &storedHash, QByteArrayView password)
{
    const bool usable = !storedHash.isEmpty() && storedHash.size() < crypto_pwhash_STRBYTES &&
                        storedHash.startsWith(crypto_pwhash_STRPREFIX);
    // The check always runs, against the decoy when the stored text lacks the prefix or cannot
    // fit. usable then keeps a match against the decoy from counting.
    const QByteArray &hash = usable ? storedHash : decoyHash();
    const bool matches = crypto_pwhash_str_verify(hash.constData(), password.data(),
                                                  static_cast<unsigned long long>(password.size())) == 0;
    return usable && matches;
}

QByteArray newSessionToken()
{
    unsigned char bytes[TokenBytes];
    randombytes_buf(bytes, sizeof bytes);
    QByteArray token = toHex(bytes, sizeof bytes);
    // The raw bytes are wiped once encoded; only the hex copy leaves.
    sodium_memzero(bytes, sizeof bytes);
    return token;
}

bool looksLikeSessionToken(QByteArrayView text)
{
    if (text.size() != TokenBytes * 2)
        return false;
    for (const char c : text) {
        // Only lower-case digits pass, which is the form toHex produces.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

QByteArray tokenDigest(QByteArrayView token)
{
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char *>(token.data()),
                       static_cast<unsigned long long>(token.size()), nullptr, 0);
    return toHex(digest, sizeof digest);
}

bool sameSecret(QByteArrayView given, QByteArrayView expected)
{
    // A length mismatch sets the result without shortening the loop, which always runs over the
    // length of expected; bytes past the end of given count as zero.
    unsigned char difference = given.size() == expected.size() ? 0 : 1;
    for (qsizetype i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(expected[i] ^ (i < given.size() ? given[i] : 0));
    return difference == 0;
}

} // namespace menucfg::server

/*
 * Builds the exception, storing the message as UTF-8 for what(), with its kind and code.
 */
#include "ENetError.h"

ENetError::ENetError(Kind kind, const QString &message, int code)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_code(code)
{
}

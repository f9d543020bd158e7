#pragma once

#include <QString>
#include <stdexcept>

namespace menucfg::server {

// A database failure, with a Portuguese message naming what was being done. The message never
// carries the statement: it may reach a client.
class DatabaseError : public std::runtime_error
{
public:
    DatabaseError(const QString &message, bool connectionLost = false)
        : std::runtime_error(message.toStdString()), m_connectionLost(connectionLost)
    {
    }
    QString message() const { return QString::fromStdString(what()); }
    bool connectionLost() const { return m_connectionLost; }

private:
    bool m_connectionLost;
};

} // namespace menucfg::server

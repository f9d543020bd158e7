#pragma once

#include <QString>
#include <stdexcept>

// An error of the menu model that the editor shows to the user as it is: the message is
// Portuguese and says what was refused and why.
class EMenuError : public std::runtime_error
{
public:
    explicit EMenuError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

#pragma once

#include <QCommandLineParser>
#include <QHash>
#include <QString>
#include <QStringList>

namespace menucfg::server {

// The options of the server from its flags and, with --config FILE, from a file of
// "name = value" lines that uses the flags' names ("#" starts a comment). A flag overrides the
// file; a switch is written "name = true" (or false) in the file.
class ServerSettings
{
public:
    explicit ServerSettings(const QCommandLineParser &parser) : m_parser(parser) {}

    // Reads the file named by --config, if any; false with the line at fault in error.
    bool load(const QStringList &knownNames, const QStringList &switchNames, QString *error);

    bool isSet(const QString &name) const;
    QString value(const QString &name) const;

private:
    const QCommandLineParser &m_parser;
    QHash<QString, QString> m_file;
};

} // namespace menucfg::server

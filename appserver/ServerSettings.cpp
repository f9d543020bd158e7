/*
 * Merges server options from the parsed command line and an optional file of name = value lines.
 * load reads the file once into a table; isSet and value then look at the flags first and the file
 * second, so a flag overrides the file.
 */
#include "ServerSettings.h"

#include <QFile>

namespace menucfg::server {

namespace {

bool readSwitch(const QString &text, bool *on)
{
    const QString lower = text.toLower();
    // Matching ignores letter case; any other word is refused, so a mistyped value is reported
    // instead of being read as off.
    if (lower == QLatin1String("true") || lower == QLatin1String("yes") || lower == QLatin1String("1"))
        *on = true;
    else if (lower == QLatin1String("false") || lower == QLatin1String("no") || lower == QLatin1String("0"))
        *on = false;
    else
        return false;
    return true;
}

} // namespace

bool ServerSettings::load(const QStringList &knownNames, const QStringList &switchNames, QString *error)
{
    // Without --config there is nothing to read, and that counts as success.
    if (!m_parser.isSet(QStringLiteral("config")))
        return true;
    const QString path = m_parser.value(QStringLiteral("config"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("não foi possível ler o arquivo de configuração %1: %2")
                     .arg(path, file.errorString());
        return false;
    }
    int number = 0;
    while (!file.atEnd()) {
        // Every line is counted, blank and comment lines too, so the number in a message matches
        // the line in the file.
        ++number;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        const QString name = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        const QString where = QStringLiteral("%1, linha %2: ").arg(path).arg(number);
        // -1 means the line has no '=' and 0 means the name is empty; both are refused.
        if (equals <= 0) {
            *error = where + QStringLiteral("esperado nome = valor");
            return false;
        }
        // Only known names are accepted, and "config" itself is refused inside the file.
        if (!knownNames.contains(name) || name == QLatin1String("config")) {
            *error = where + QStringLiteral("opção desconhecida \"%1\"").arg(name);
            return false;
        }
        bool on = false;
        if (switchNames.contains(name) && !readSwitch(value, &on)) {
            *error = where + QStringLiteral("\"%1\" espera true ou false").arg(name);
            return false;
        }
        // A switch set to false is not stored, so isSet reports it as unset; one set to true is
        // stored with its text.
        if (switchNames.contains(name) && !on)
            continue;
        m_file.insert(name, value);
    }
    return true;
}

bool ServerSettings::isSet(const QString &name) const
{
    return m_parser.isSet(name) || m_file.contains(name);
}

QString ServerSettings::value(const QString &name) const
{
    // The flag's value wins whenever the flag was given; otherwise the file's value, or an empty
    // text when neither has it.
    return m_parser.isSet(name) ? m_parser.value(name) : m_file.value(name);
}

} // namespace menucfg::server

#include "DatabaseConfig.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace menucfg::server {

QString DatabaseConfig::describe() const
{
    if (isSqlite())
        return QStringLiteral("sqlite:") + databaseName;
    return QStringLiteral("postgresql://%1@%2:%3/%4").arg(user, host).arg(port).arg(databaseName);
}

namespace {

QString quotedOption(const QString &value)
{
    QString quoted = value;
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + quoted + u'\'';
}

} // namespace

QByteArray DatabaseConfig::libpqConnInfo() const
{
    QStringList parts{QStringLiteral("host=") + quotedOption(host),
                      QStringLiteral("port=") + QString::number(port),
                      QStringLiteral("dbname=") + quotedOption(databaseName)};
    if (!user.isEmpty())
        parts.append(QStringLiteral("user=") + quotedOption(user));
    if (!password.isEmpty())
        parts.append(QStringLiteral("password=") + quotedOption(password));
    // The options are already key='value' pairs, quoted the way libpq reads them.
    if (!connectOptions.isEmpty())
        parts.append(connectOptions.split(u';'));
    return parts.join(u' ').toUtf8();
}

std::optional<DatabaseConfig> parseDatabaseUrl(const QString &url, QString *error)
{
    auto refuse = [&](const QString &reason) -> std::optional<DatabaseConfig> {
        if (error)
            *error = QStringLiteral("URL de banco de dados inválida \"%1\": %2").arg(url, reason);
        return std::nullopt;
    };

    if (url.startsWith(QLatin1String("sqlite:"))) {
        QString path = url.mid(7);
        if (path.startsWith(QLatin1String("//")))
            path = path.mid(2);
        if (path.isEmpty())
            return refuse(QStringLiteral("falta o caminho do arquivo"));
        DatabaseConfig config;
        config.driver = QStringLiteral("QSQLITE");
        config.databaseName = path;
        return config;
    }

    const QUrl parsed(url, QUrl::StrictMode);
    if (parsed.scheme() != QLatin1String("postgresql") && parsed.scheme() != QLatin1String("postgres"))
        return refuse(QStringLiteral("use sqlite:CAMINHO ou postgresql://usuario@maquina:porta/banco"));
    if (!parsed.isValid())
        return refuse(parsed.errorString());
    DatabaseConfig config;
    config.driver = QStringLiteral("QPSQL");
    config.host = parsed.host();
    config.port = parsed.port(5432);
    config.user = parsed.userName();
    config.password = parsed.password();
    config.databaseName = parsed.path().mid(1);
    if (config.host.isEmpty())
        return refuse(QStringLiteral("falta a máquina"));
    if (config.databaseName.isEmpty() || config.databaseName.contains(u'/'))
        return refuse(QStringLiteral("falta o nome do banco"));
    QStringList options;
    const auto items = QUrlQuery(parsed).queryItems(QUrl::FullyDecoded);
    for (const auto &[key, value] : items) {
        static const QRegularExpression keyPattern(QStringLiteral("^[a-z_]+$"));
        if (!keyPattern.match(key).hasMatch() || value.contains(u';'))
            return refuse(QStringLiteral("opção de conexão inválida \"%1\"").arg(key));
        options.append(key + u'=' + quotedOption(value));
    }
    if (!QUrlQuery(parsed).hasQueryItem(QStringLiteral("connect_timeout")))
        options.append(QStringLiteral("connect_timeout=10"));
    // "already exists, skipping" at every start is no news.
    if (!QUrlQuery(parsed).hasQueryItem(QStringLiteral("options")))
        options.append(QStringLiteral("options='-c client_min_messages=warning'"));
    config.connectOptions = options.join(u';');
    return config;
}

} // namespace menucfg::server

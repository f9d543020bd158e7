/*
 * Builds a real server for one test and tears it down with the object. The constructor copies the
 * demo data into a temporary folder and adds a systems.json entry and a one-item menu file for
 * each extra system. It loads that data into a SQLite file with load-demo, applies the caller's
 * SQL, then starts serve on port 0 and reads the chosen port from the process output. altera and
 * consulta open their own connections to the same file while the server runs, and para stops the
 * server early. The destructor stops the process before the members go, and m_pasta goes last, so
 * the folder is removed only after the server has exited.
 */
#pragma once

// A real application server for a test: the demo data copied to a temporary folder, extra
// systems added to it, loaded with `menucfg-server load-demo`, adjusted with SQL when a test
// needs a state the data files cannot express, and served on a free loopback port.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>
#include <stdexcept>

// codigo is used three times: as the system code in systems.json, as the menu file name, and
// upper-cased in its first three letters as the screen code of the menu's only item (for example
// "est" gives "EST10000").
struct TSistemaExtra
{
    QString codigo;
    QString nome;
};

class TServidorTeste final
{
public:
    // With a token, the server refuses every call that does not bring it; without one, calls
    // need no sign-in (the server's open access, for tests on loopback).
    TServidorTeste(const QList<TSistemaExtra> &extras, const QStringList &sql = {}, const QString &token = {})
    {
        // The folder is checked before anything is written into it, so a failed temporary folder
        // stops the fixture at once.
        if (!m_pasta.isValid())
            throw std::runtime_error("pasta temporária indisponível");
        const QString dados = m_pasta.filePath(QStringLiteral("data"));
        // The data is copied so that acrescenta can rewrite systems.json and add menu files
        // without touching the source folder.
        copia(QStringLiteral(MENUCFG_DATA_DIR), dados);
        acrescenta(dados, extras);
        const QString banco = m_pasta.filePath(QStringLiteral("teste.db"));
        // The path is kept because altera and consulta reopen the same file later.
        m_banco = banco;
        // The order matters: the extra systems must be in the files before load-demo reads them,
        // and the SQL runs after the load because it adjusts loaded tables. executa throws on a
        // non-zero exit or after 60 s, so a broken data set stops the test before any server
        // starts.
        executa({QStringLiteral("load-demo"), QStringLiteral("--database"), QStringLiteral("sqlite:") % banco,
                 QStringLiteral("--data"), dados});
        ajusta(banco, sql);

        // The channels are merged so that the listening line is found whether the server writes it
        // to standard output or to standard error.
        m_servidor.setProcessChannelMode(QProcess::MergedChannels);
        // Port 0 lets the system pick a free port, and the port actually bound is read back from
        // the output below.
        QStringList argumentos = {QStringLiteral("serve"), QStringLiteral("--database"),
                                  QStringLiteral("sqlite:") % banco, QStringLiteral("--listen"),
                                  QStringLiteral("127.0.0.1:0")};
        if (!token.isEmpty())
            argumentos << QStringLiteral("--token") << token;
        else
            argumentos << QStringLiteral("--open-access");
        m_servidor.start(QStringLiteral(MENUCFG_SERVER_BIN), argumentos);
        const QRegularExpression escuta(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
        QString saida;
        // Output is collected across reads until the pattern matches. The loop also ends when 10 s
        // pass with no new output or when the process exits, and in both cases m_porta stays 0.
        while (m_porta == 0 && m_servidor.waitForReadyRead(10000)) {
            saida += QString::fromUtf8(m_servidor.readAll());
            const QRegularExpressionMatch achou = escuta.match(saida);
            if (achou.hasMatch())
                m_porta = achou.captured(1).toInt();
        }
        // The exception carries all the output gathered so far, which holds the server's own
        // reason for not starting.
        if (m_porta == 0)
            throw std::runtime_error(
                QString(QStringLiteral("o servidor não começou a escutar: ") + saida).toStdString());
    }

    ~TServidorTeste()
    {
        // terminate asks the process to exit; kill follows only if it has not finished within 5 s,
        // and the last wait lets it finish before the QProcess and then the temporary folder are
        // destroyed.
        m_servidor.terminate();
        if (!m_servidor.waitForFinished(5000))
            m_servidor.kill();
        m_servidor.waitForFinished(5000);
    }

    TServidorTeste(const TServidorTeste &) = delete;
    TServidorTeste &operator=(const TServidorTeste &) = delete;

    int porta() const { return m_porta; }

    // Changes the database under the running server; the version bump makes it drop the
    // answers it keeps, as a store would.
    void altera(const QStringList &sql)
    {
        // The version bump runs after the caller's statements on the same connection. Each
        // statement runs on its own, so a failure part-way leaves the earlier ones applied.
        ajusta(m_banco, sql + QStringList{QStringLiteral("UPDATE CONFIGVERSAO SET NRVERSAO = NRVERSAO + 1")});
    }

    // The rows of a query on the server's database, each row's values in column order.
    QList<QVariantList> consulta(const QString &sql) const
    {
        QList<QVariantList> linhas;
        // A fresh connection name per call keeps this connection apart from any other.
        // removeDatabase is called only after the inner scope has destroyed the QSqlDatabase and
        // QSqlQuery that use it.
        const QString nome = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
            db.setDatabaseName(m_banco);
            if (!db.open())
                throw std::runtime_error(db.lastError().text().toStdString());
            QSqlQuery query(db);
            if (!query.exec(sql))
                throw std::runtime_error(
                    QString(sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
            while (query.next()) {
                QVariantList linha;
                for (int i = 0; i < query.record().count(); ++i)
                    linha << query.value(i);
                linhas << linha;
            }
        }
        QSqlDatabase::removeDatabase(nome);
        return linhas;
    }

    // The server goes away: the next call finds nobody listening.
    void para()
    {
        // Unlike the destructor, this kills the process at once with no request to exit, so the
        // next call meets a closed port.
        m_servidor.kill();
        m_servidor.waitForFinished(5000);
    }

private:
    static void copia(const QString &de, const QString &para)
    {
        QDir().mkpath(para);
        const QDir origem(de);
        for (const QFileInfo &item : origem.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString destino = QDir(para).filePath(item.fileName());
            if (item.isDir())
                copia(item.filePath(), destino);
            else
                QFile::copy(item.filePath(), destino);
        }
    }

    // Each extra system gets a one-item default menu, so that the server lists it.
    static void acrescenta(const QString &dados, const QList<TSistemaExtra> &extras)
    {
        // With no extras, the copied systems.json is left exactly as copied.
        if (extras.isEmpty())
            return;
        QFile arquivo(QDir(dados).filePath(QStringLiteral("systems.json")));
        if (!arquivo.open(QIODevice::ReadOnly))
            throw std::runtime_error("systems.json ilegível");
        QJsonArray sistemas = QJsonDocument::fromJson(arquivo.readAll()).array();
        arquivo.close();
        for (const TSistemaExtra &extra : extras) {
            sistemas.append(
                QJsonObject{{QStringLiteral("code"), extra.codigo}, {QStringLiteral("name"), extra.nome}});
            // The menu is one top-level "&Arquivo" entry holding this single "Sair" item.
            const QJsonObject item{
                {QStringLiteral("caption"), QStringLiteral("Sair")},
                {QStringLiteral("bpl"), QString(extra.codigo.left(3).toUpper() + QStringLiteral("10000"))}};
            const QJsonObject menu{
                {QStringLiteral("system"), extra.codigo},
                {QStringLiteral("items"),
                 QJsonArray{QJsonObject{{QStringLiteral("caption"), QStringLiteral("&Arquivo")},
                                        {QStringLiteral("items"), QJsonArray{item}}}}}};
            grava(QDir(dados).filePath(QStringLiteral("menus/%1.json").arg(extra.codigo)),
                  QJsonDocument(menu));
        }
        // systems.json is rewritten once, after every extra has been appended and its menu file
        // written.
        grava(arquivo.fileName(), QJsonDocument(sistemas));
    }

    static void grava(const QString &caminho, const QJsonDocument &documento)
    {
        QFile arquivo(caminho);
        // Truncate drops the old contents, so the rewritten systems.json holds only the new
        // document.
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error(
                QString(QStringLiteral("não foi possível gravar ") + caminho).toStdString());
        arquivo.write(documento.toJson());
    }

    static void executa(const QStringList &argumentos)
    {
        QProcess processo;
        processo.setProcessChannelMode(QProcess::MergedChannels);
        processo.start(QStringLiteral(MENUCFG_SERVER_BIN), argumentos);
        // A timeout and a non-zero exit code are reported the same way, with the merged output of
        // the process.
        if (!processo.waitForFinished(60000) || processo.exitCode() != 0)
            throw std::runtime_error(
                QString(QStringLiteral("menucfg-server falhou: ") + QString::fromUtf8(processo.readAll()))
                    .toStdString());
    }

    static void ajusta(const QString &banco, const QStringList &sql)
    {
        if (sql.isEmpty())
            return;
        const QString nome = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
            db.setDatabaseName(banco);
            if (!db.open())
                throw std::runtime_error(db.lastError().text().toStdString());
            // Each command gets its own query. The first failure throws, and the commands after it
            // are not run.
            for (const QString &comando : sql) {
                QSqlQuery query(db);
                if (!query.exec(comando))
                    throw std::runtime_error(
                        QString(comando + QStringLiteral(": ") + query.lastError().text()).toStdString());
            }
        }
        QSqlDatabase::removeDatabase(nome);
    }

    // Declared first, so it is destroyed after m_servidor, once the process no longer uses the
    // database file in it.
    QTemporaryDir m_pasta;
    QProcess m_servidor;
    QString m_banco;
    // Zero means no port has been read yet; the start-up loop runs while it stays zero.
    int m_porta = 0;
};

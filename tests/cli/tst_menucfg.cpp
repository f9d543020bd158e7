// menucfg against a real server: the exit codes and messages that scripts rely on, the round trip
// of export and import, and broken files refused whole.

#include "ArquivoConfiguracoes.h"
#include "TServidorTeste.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QProcess>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// Shared by the empty server and the MENUCFG_TOKEN variable, so the command line can reach that
// server with this token instead of a user and password.
const QString Token = QStringLiteral("token-compartilhado-de-teste-0123456789");

// codigo stays -1 when the process timed out or crashed, so no expected exit code can match then.
struct TResultado
{
    int codigo = -1;
    QString saida;
    QString erro;
};

// Runs menucfg with only the environment given (the MENUCFG_ variables of whoever runs the test
// do not count) and standard input closed unless some is given.
TResultado roda(const QStringList &argumentos, const QMap<QString, QString> &ambiente,
                const QByteArray &entrada = {})
{
    // Starting from the system environment keeps everything else the process needs; only the
    // MENUCFG_ variables are dropped.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &chave : env.keys())
        if (chave.startsWith(QLatin1String("MENUCFG_")))
            env.remove(chave);
    for (auto it = ambiente.cbegin(); it != ambiente.cend(); ++it)
        env.insert(it.key(), it.value());
    QProcess processo;
    processo.setProcessEnvironment(env);
    processo.start(QStringLiteral(MENUCFG_CLI_BIN), argumentos);
    // Closing the write channel right after the input gives the child end of input. With nothing
    // given, a read of standard input ends instead of waiting.
    processo.write(entrada);
    processo.closeWriteChannel();
    TResultado resultado;
    // Gives up after 60 seconds, kills the process and waits briefly for it. The result keeps
    // codigo -1.
    if (!processo.waitForFinished(60000)) {
        processo.kill();
        processo.waitForFinished(5000);
        return resultado;
    }
    // A crash counts as -1 rather than whatever exitCode reports for it.
    resultado.codigo = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
    resultado.saida = QString::fromUtf8(processo.readAllStandardOutput());
    resultado.erro = QString::fromUtf8(processo.readAllStandardError());
    return resultado;
}

// Lets the system pick a free localhost port and returns it. The listener closes when servidor
// goes out of scope, so nothing is expected to answer there, which gives the "no server" case.
int portaLivre()
{
    QTcpServer servidor;
    servidor.listen(QHostAddress::LocalHost);
    return servidor.serverPort();
}

// A file's JSON without the revisions, which are each database's own.
QByteArray semRevisoes(const QByteArray &arquivo)
{
    // Drops every line whose key is "revision". This works only because the file puts each key on
    // its own line.
    QByteArray limpo;
    for (const QByteArray &linha : arquivo.split('\n'))
        if (!linha.trimmed().startsWith("\"revision\""))
            limpo += linha + '\n';
    return limpo;
}

// One demo server serves the whole suite, so tests share its database. Each test gets its own
// temporary folder.
class MenucfgTest : public ::testing::Test
{
protected:
    // The demo server starts once before the first test of the suite and is deleted after the
    // last.
    static void SetUpTestSuite() { s_demo = new TServidorTeste({}); }
    static void TearDownTestSuite()
    {
        delete s_demo;
        s_demo = nullptr;
    }

    // The default argument is evaluated at each call, after SetUpTestSuite has set s_demo, so the
    // demo server's port is read then.
    static QMap<QString, QString> comoAdmin(int porta = s_demo->porta())
    {
        return {{QStringLiteral("MENUCFG_PORTA"), QString::number(porta)},
                {QStringLiteral("MENUCFG_USUARIO"), QStringLiteral("1")},
                {QStringLiteral("MENUCFG_SENHA"), QStringLiteral("admin123")}};
    }

    // The path is inside this test's temporary folder, which is removed with the fixture.
    QString arquivo(const QString &nome) const { return m_pasta.filePath(nome); }

    static TServidorTeste *s_demo;
    QTemporaryDir m_pasta;
};

TServidorTeste *MenucfgTest::s_demo = nullptr;

// The table fixes the exit codes per case: 0 for success, 1 when differences are found, 2 for
// usage errors, 3 for credentials, 4 for no connection and 5 for refusals from the server.
TEST_F(MenucfgTest, ExitCodesAndMessagesScriptsCanRelyOn)
{
    QMap<QString, QString> semSenha = comoAdmin();
    semSenha.remove(QStringLiteral("MENUCFG_SENHA"));
    QMap<QString, QString> senhaErrada = comoAdmin();
    senhaErrada[QStringLiteral("MENUCFG_SENHA")] = QStringLiteral("errada");
    // A port found free, so the connection must fail.
    QMap<QString, QString> semServidor = comoAdmin(portaLivre());
    QMap<QString, QString> naoConfigura = comoAdmin();
    // A real user with their own password, who is expected to be denied as not allowed to
    // configure.
    naoConfigura[QStringLiteral("MENUCFG_USUARIO")] = QStringLiteral("000000000012");
    naoConfigura[QStringLiteral("MENUCFG_SENHA")] = QStringLiteral("thiago123");
    const QStringList efetivo{QStringLiteral("effective"), QStringLiteral("--operator"),
                              QStringLiteral("000000000003"), QStringLiteral("--system"),
                              QStringLiteral("FIN")};

    const struct
    {
        const char *caso;
        QStringList argumentos;
        QMap<QString, QString> ambiente;
        int codigo;
        const char *texto; // in the output or the error
    } casos[] = {
        {"no command", {}, comoAdmin(), 2, "Uso: menucfg <comando>"},
        {"unknown command", {"frobnicate"}, comoAdmin(), 2, "comando desconhecido"},
        {"unknown option", {"drift", "--sistema", "FIN"}, comoAdmin(), 2, "Unknown option"},
        {"missing option", {"drift"}, comoAdmin(), 2, "falta --system"},
        {"help of a command", {"import", "--help"}, comoAdmin(), 0, "--dry-run"},
        {"no password anywhere", efetivo, semSenha, 3, "Falta a senha"},
        {"wrong password", efetivo, senhaErrada, 3, "inválidos"},
        {"no server", efetivo, semServidor, 4, "Não foi possível conectar"},
        {"not a configurator", efetivo, naoConfigura, 5, "Acesso negado"},
        {"a system without a default menu", {"drift", "--system", "ZZZ"}, comoAdmin(), 5, "ERRO_MENU"},
        {"the effective menu", efetivo, comoAdmin(), 0,
         "Clientes (Shift+Ctrl+C) [FIN10100] -- concedido por: 02 (Financeiro)"},
        {"drift found", {"drift", "--system", "FIN"}, comoAdmin(), 1, "falta FIN60500"},
        {"history", {"history", "--group", "02", "--system", "FIN"}, comoAdmin(), 0, "Nenhuma revisão"},
        {"configurations differ", {"diff", "O:000000000003:FIN", "default:FIN"}, comoAdmin(), 1, "só em"},
        {"a configuration is itself",
         {"diff", "O:000000000003:FIN", "O:000000000003:FIN"},
         comoAdmin(),
         0,
         ""},
        {"a bad side", {"diff", "O:3", "default:FIN"}, comoAdmin(), 2, "não é um arquivo nem"},
    };
    // The empty text of "a configuration is itself" is contained in any output, so that case
    // checks only its exit code.
    for (const auto &caso : casos) {
        const TResultado resultado = roda(caso.argumentos, caso.ambiente);
        EXPECT_EQ(resultado.codigo, caso.codigo) << caso.caso << "\n" << resultado.erro.toStdString();
        EXPECT_TRUE(QString(resultado.saida + resultado.erro).contains(QString::fromUtf8(caso.texto)))
            << caso.caso << "\n"
            << resultado.saida.left(2000).toStdString() << resultado.erro.toStdString();
        // Neither the password nor a session's token ever shows.
        EXPECT_FALSE(QString(resultado.saida + resultado.erro).contains(QStringLiteral("admin123")))
            << caso.caso;
    }
}

// The password is removed from the environment, so it must come from standard input, with its
// trailing newline, or from a file. The JSON forms of effective and diff must parse as objects.
TEST_F(MenucfgTest, ThePasswordFromStandardInputOrAFileAndTheJsonForms)
{
    QMap<QString, QString> ambiente = comoAdmin();
    ambiente.remove(QStringLiteral("MENUCFG_SENHA"));
    const TResultado daEntrada = roda(
        {QStringLiteral("effective"), QStringLiteral("--password-stdin"), QStringLiteral("--operator"),
         QStringLiteral("3"), QStringLiteral("--system"), QStringLiteral("GER"), QStringLiteral("--json")},
        ambiente, "admin123\n");
    // The operator is given as "3" here and is still expected to be found.
    ASSERT_EQ(daEntrada.codigo, 0) << daEntrada.erro.toStdString();
    const QJsonObject efetivo = QJsonDocument::fromJson(daEntrada.saida.toUtf8()).object();
    EXPECT_FALSE(efetivo.value(QStringLiteral("items")).toArray().isEmpty());

    QFile senha(arquivo(QStringLiteral("senha")));
    ASSERT_TRUE(senha.open(QIODevice::WriteOnly));
    senha.write("admin123\n");
    senha.close();
    const TResultado doArquivo =
        roda({QStringLiteral("diff"), QStringLiteral("--password-file"), senha.fileName(),
              QStringLiteral("--json"), QStringLiteral("O:000000000003:FIN"), QStringLiteral("default:FIN")},
             ambiente);
    // Differences still give exit code 1 when the output is JSON.
    ASSERT_EQ(doArquivo.codigo, 1) << doArquivo.erro.toStdString();
    const QJsonObject diferencas = QJsonDocument::fromJson(doArquivo.saida.toUtf8()).object();
    EXPECT_FALSE(diferencas.isEmpty()) << doArquivo.saida.left(500).toStdString();
}

// Exports the demo database, imports the file into a database that has no configurations, and
// exports again. It also checks that a second import changes nothing and that an exported file can
// be one side of a diff.
TEST_F(MenucfgTest, ExportImportIntoAnEmptyDatabaseAndExportGiveTheSameFile)
{
    const QString primeiro = arquivo(QStringLiteral("todas.json"));
    const TResultado exportou = roda({QStringLiteral("export"), QStringLiteral("-o"), primeiro}, comoAdmin());
    ASSERT_EQ(exportou.codigo, 0) << exportou.erro.toStdString();

    // The same systems, operators and groups, no configuration; reached with the server's token.
    TServidorTeste vazio(
        {}, {QStringLiteral("DELETE FROM MENUOPER"), QStringLiteral("DELETE FROM MENUGRUPOP")}, Token);
    // Only the port and the token: no user or password reaches this server.
    const QMap<QString, QString> comToken{{QStringLiteral("MENUCFG_PORTA"), QString::number(vazio.porta())},
                                          {QStringLiteral("MENUCFG_TOKEN"), Token}};
    // A dry run must report every configuration as only on one side, and the count afterwards must
    // show nothing was stored.
    const TResultado ensaio =
        roda({QStringLiteral("import"), QStringLiteral("--dry-run"), primeiro}, comToken);
    ASSERT_EQ(ensaio.codigo, 0) << ensaio.erro.toStdString();
    EXPECT_TRUE(ensaio.saida.contains(QStringLiteral("só em B")));
    EXPECT_EQ(vazio.consulta(QStringLiteral("SELECT COUNT(*) FROM MENUOPER")).value(0).value(0).toInt(), 0);

    const TResultado importou = roda({QStringLiteral("import"), primeiro}, comToken);
    ASSERT_EQ(importou.codigo, 0) << importou.erro.toStdString();
    const QString segundo = arquivo(QStringLiteral("de-volta.json"));
    ASSERT_EQ(roda({QStringLiteral("export"), QStringLiteral("-o"), segundo}, comToken).codigo, 0);

    QFile a(primeiro), b(segundo);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray original = a.readAll();
    const QByteArray deVolta = b.readAll();
    // Guards against two nearly empty exports comparing equal.
    EXPECT_GT(original.size(), 10000);
    // The revisions are the new database's own; everything else is the same, byte for byte.
    EXPECT_EQ(semRevisoes(deVolta), semRevisoes(original));

    // Imported again, nothing changes: no new revision, the same file.
    const TResultado outraVez = roda({QStringLiteral("import"), segundo}, comToken);
    EXPECT_EQ(outraVez.codigo, 0);
    // The summary on standard error is expected to count 0 configurations changed.
    EXPECT_TRUE(outraVez.erro.contains(QStringLiteral("0 de "))) << outraVez.erro.toStdString();
    const QString terceiro = arquivo(QStringLiteral("terceiro.json"));
    ASSERT_EQ(roda({QStringLiteral("export"), QStringLiteral("-o"), terceiro}, comToken).codigo, 0);
    QFile c(terceiro);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    // This is compared with the revisions included, so an equal file means the second import made
    // no new revision.
    EXPECT_EQ(c.readAll(), deVolta);

    // A file of the export is one side of a diff.
    EXPECT_EQ(roda({QStringLiteral("diff"), segundo + QStringLiteral("#O:000000000003:FIN"),
                    QStringLiteral("O:000000000003:FIN")},
                   comToken)
                  .codigo,
              0);
}

// Each file holds a fault found only by the server or only by the reader. The good configuration
// of operator 3 must not be stored in any case, even when it comes before the bad one.
TEST_F(MenucfgTest, BrokenFilesAreRefusedWholeAndNothingIsStored)
{
    // One good configuration and one bad: neither is stored.
    TConfiguracaoArquivo boa;
    boa.tipo = QStringLiteral("O");
    boa.codigo = QStringLiteral("000000000003");
    boa.sistema = QStringLiteral("FIN");
    TItemPlano item;
    item.Caption = QStringLiteral("Só esta");
    item.CaptionPropria = true;
    item.Bpl = QStringLiteral("FIN10100");
    boa.menu.Itens.push_back(item);
    // The unknown system ZZZ comes after the good configuration, while the unknown operator below
    // comes before it, so the refusal cannot depend on order.
    TConfiguracaoArquivo desconhecida = boa;
    desconhecida.sistema = QStringLiteral("ZZZ");
    TConfiguracaoArquivo semDono = boa;
    semDono.codigo = QStringLiteral("000000000777");
    // Adds one item per level from 1 to NivelMaximo under boa's level-0 item, giving the same
    // depth the reader refuses.
    const QByteArray fundo = [&boa] {
        TConfiguracaoArquivo funda = boa;
        for (int nivel = 1; nivel <= ArquivoConfiguracoes::NivelMaximo; ++nivel) {
            TItemPlano abaixo;
            abaixo.Nivel = nivel;
            abaixo.Caption = QStringLiteral("Nível %1").arg(nivel);
            abaixo.CaptionPropria = true;
            funda.menu.Itens.push_back(abaixo);
        }
        return ArquivoConfiguracoes::Escreve({funda});
    }();
    QByteArray longo = ArquivoConfiguracoes::Escreve({boa});
    // The caption is replaced in the written bytes, since the file is UTF-8 like this literal. The
    // result is 200 characters, well past 80.
    longo.replace("Só esta", QString(200, u'x').toUtf8());

    const std::pair<QByteArray, const char *> casos[] = {
        {"{\"format\": \"menucfg.configuracoes\", \"configurations\": [", "JSON inválido"},
        {ArquivoConfiguracoes::Escreve({boa, desconhecida}), "sistema desconhecido no servidor: ZZZ"},
        {ArquivoConfiguracoes::Escreve({semDono, boa}), "operador desconhecido no servidor: 000000000777"},
        {longo, "texto de 200 caracteres; o máximo é 80"},
        {fundo, "aninhados fundo demais"},
    };
    // Counts operator 3's stored rows in the shared demo database. The count is compared before
    // and after, so it holds whatever other tests stored.
    const auto gravados = [] {
        return s_demo
            ->consulta(QStringLiteral("SELECT COUNT(*) FROM MENUOPER WHERE CDOPERADOR = '000000000003'"))
            .value(0)
            .value(0)
            .toInt();
    };
    const int antes = gravados();
    for (const auto &[conteudo, esperado] : casos) {
        // The same file name is truncated and rewritten for each case.
        QFile arquivoRuim(arquivo(QStringLiteral("ruim.json")));
        ASSERT_TRUE(arquivoRuim.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivoRuim.write(conteudo);
        arquivoRuim.close();
        const TResultado resultado = roda({QStringLiteral("import"), arquivoRuim.fileName()}, comoAdmin());
        EXPECT_EQ(resultado.codigo, 6) << esperado << "\n" << resultado.erro.toStdString();
        EXPECT_TRUE(resultado.erro.contains(QString::fromUtf8(esperado))) << resultado.erro.toStdString();
        EXPECT_TRUE(resultado.erro.contains(QStringLiteral("nada foi gravado")))
            << resultado.erro.toStdString();
        EXPECT_EQ(gravados(), antes) << esperado;
    }
    // A file that does not exist is also refused with exit code 6.
    EXPECT_EQ(
        roda({QStringLiteral("import"), arquivo(QStringLiteral("nao-existe.json"))}, comoAdmin()).codigo, 6);
}

} // namespace

// The Qt application object exists before any test runs and takes argc by reference. Google Test
// then removes its own flags from the same arguments.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

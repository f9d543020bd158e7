// The module's remote calls against the real application server, started on a fresh SQLite
// database with the demo data.

#include "Idioma.h"
#include "MetodosRemotos.h"
#include "RegrasErroServidor.h"
#include "TClientDataSet.h"
#include "TSequenciaChamadas.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Passed to the server at start and set on each connection; the wrong-token test relies on any
// other value being refused.
const QString Token = QStringLiteral("segredo-dos-testes");

class ServidorDeAplicacao
{
public:
    // Loads the demo data into a fresh SQLite file in a temporary directory, then starts the
    // server on a port the OS picks. On any failure it records m_erro and leaves m_porta at 0,
    // which SetUp asserts against.
    ServidorDeAplicacao()
    {
        const QString banco = QStringLiteral("sqlite:") + m_pasta.filePath(QStringLiteral("menus.db"));
        QProcess carga;
        carga.start(QStringLiteral(MENUCFG_SERVER_PATH),
                    {QStringLiteral("load-demo"), QStringLiteral("--database"), banco,
                     QStringLiteral("--data"), QStringLiteral(MENUCFG_DATA_DIR)});
        // A load that runs past 60 s or exits nonzero stops here, and no server is started.
        if (!carga.waitForFinished(60000) || carga.exitCode() != 0) {
            m_erro = QStringLiteral("load-demo falhou: ") + QString::fromUtf8(carga.readAllStandardError());
            return;
        }

        // Separate channels keep the port search on standard output while errors stay readable for
        // the failure message.
        m_processo.setProcessChannelMode(QProcess::SeparateChannels);
        m_processo.start(QStringLiteral(MENUCFG_SERVER_PATH),
                         {QStringLiteral("serve"), QStringLiteral("--database"), banco,
                          QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                          QStringLiteral("--token"), Token});
        const QRegularExpression escutando(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
        QByteArray saida;
        // Output is accumulated because the listening line may arrive split across reads; the loop
        // gives up once 10 s pass with no new data or the process ends.
        while (m_processo.waitForReadyRead(10000)) {
            saida += m_processo.readAllStandardOutput();
            const auto achou = escutando.match(QString::fromUtf8(saida));
            if (achou.hasMatch()) {
                m_porta = achou.captured(1).toInt();
                return;
            }
        }
        m_erro = QStringLiteral("o servidor não começou a escutar: ") + QString::fromUtf8(saida) +
                 QString::fromUtf8(m_processo.readAllStandardError());
    }

    // Asks the server to stop, kills it after 10 s, then waits until it has exited. m_processo is
    // destroyed before m_pasta, since members go in reverse order, so the database directory is
    // removed only after this.
    ~ServidorDeAplicacao()
    {
        // Nothing runs when loading or starting failed.
        if (m_processo.state() == QProcess::NotRunning)
            return;
        m_processo.terminate();
        if (!m_processo.waitForFinished(10000))
            m_processo.kill();
        m_processo.waitForFinished();
    }

    int porta() const { return m_porta; }
    QString erro() const { return m_erro; }

private:
    QTemporaryDir m_pasta;
    QProcess m_processo;
    int m_porta = 0;
    QString m_erro;
};

// Only the two templates the message rules look up; every other key gives empty text.
QString mensagens(const QString &chave)
{
    if (chave == QLatin1String("ErroMenuNFound"))
        return QStringLiteral("Arquivo de configuração do menu não encontrado. (%s)");
    if (chave == QLatin1String("ErroMenu"))
        return QStringLiteral("Não foi possível carregar configuração do menu.\r\n");
    return QString();
}

class ChamadasRemotas : public ::testing::Test
{
protected:
    // One server per suite, started before the first test and stopped after the last, so all tests
    // share its database.
    static void SetUpTestSuite() { servidor = std::make_unique<ServidorDeAplicacao>(); }
    static void TearDownTestSuite() { servidor.reset(); }

    void SetUp() override
    {
        // A server that failed to start fails every test with the recorded reason.
        ASSERT_GT(servidor->porta(), 0) << servidor->erro().toStdString();
        conexao.setServerName(QStringLiteral("Bib.rdmDBGeral"));
        conexao.setToken(Token);
        // Host and port are set just before each connect, from the suite's server.
        QObject::connect(&conexao, &TNetConnection::beforeConnect, [this] {
            conexao.setHost(QStringLiteral("127.0.0.1"));
            conexao.setPort(servidor->porta());
        });
    }

    // The data packet of a result, in a dataset; fails the test for anything else.
    static void carrega(const TRemoteValue &resultado, TClientDataSet &dados)
    {
        // A failed ASSERT returns only from carrega; the calling test goes on with whatever the
        // dataset held.
        ASSERT_TRUE(resultado.isDataPacket()) << resultado.text().toStdString();
        dados.setData(resultado.packet());
    }

    static QStringList coluna(TClientDataSet &dados, const QString &campo)
    {
        QStringList valores;
        // Walks every record from the first, leaving the cursor at the end.
        for (dados.first(); !dados.eof(); dados.next())
            valores.append(dados.fieldByName(campo).asString());
        return valores;
    }

    static inline std::unique_ptr<ServidorDeAplicacao> servidor;
    TNetConnection conexao;
};

TEST_F(ChamadasRemotas, ListaDeSistemas)
{
    const TSequenciaChamadas sequencia(conexao);
    // The list must hold these entries both with no prefix and with the prefix taken from a
    // Spanish translation path.
    for (const QString &prefixo : {QString(), PrefixoIdioma(QStringLiteral(":/traducoes/ESP"))}) {
        const QStringList linhas = GetSistemasMenu(conexao, prefixo).split(QStringLiteral("\r\n"));
        EXPECT_TRUE(linhas.contains(QStringLiteral("GER=Gerenciador"))) << linhas.join(u'|').toStdString();
        EXPECT_TRUE(linhas.contains(QStringLiteral("PLS=Pallas Suite")));
        EXPECT_TRUE(linhas.contains(QStringLiteral("KVR001=Automação Comercial - Frente de Loja")));
    }
}

TEST_F(ChamadasRemotas, MenuPadraoNoIdiomaDoUsuarioEMenuInexistente)
{
    TSequenciaChamadas sequencia(conexao);
    const TRemoteValue portugues =
        GetMenuPadrao(conexao, SistemaComIdioma(QStringLiteral("FIN"), QStringLiteral("POR")));
    const TRemoteValue espanhol =
        GetMenuPadrao(conexao, SistemaComIdioma(QStringLiteral("FIN"), QStringLiteral("ESP")));
    const TRemoteValue inexistente = GetMenuPadrao(conexao, QStringLiteral("XYZ"));
    // The connection is closed before the checks; the results are already held in the values.
    sequencia.encerra();

    TClientDataSet por;
    TClientDataSet esp;
    carrega(portugues, por);
    carrega(espanhol, esp);
    EXPECT_GT(por.recordCount(), 10);
    // The same items and screens in the same order, with different captions: the language changes
    // only the captions.
    EXPECT_EQ(coluna(por, QStringLiteral("CDMENUITEM")), coluna(esp, QStringLiteral("CDMENUITEM")));
    EXPECT_EQ(coluna(por, QStringLiteral("DSBPL")), coluna(esp, QStringLiteral("DSBPL")));
    EXPECT_NE(coluna(por, QStringLiteral("DSCAPTION")), coluna(esp, QStringLiteral("DSCAPTION")));

    // An unknown system comes back as text, which FalhaMenu turns into the not-found message
    // naming XYZ.
    ASSERT_TRUE(inexistente.isText());
    EXPECT_EQ(FalhaMenu(inexistente, mensagens),
              QStringLiteral("Arquivo de configuração do menu não encontrado. (XYZ)"));
}

TEST_F(ChamadasRemotas, ConfiguracaoGuardadaEConfiguracaoAusente)
{
    TSequenciaChamadas sequencia(conexao);
    const TRemoteValue guardada = GetMenuConfigurado(conexao, QStringLiteral("O"),
                                                     QStringLiteral("000000000001"), QStringLiteral("GER"));
    const TRemoteValue ausente =
        GetMenuConfigurado(conexao, QStringLiteral("G"), QStringLiteral("05"), QStringLiteral("KVR003"));
    sequencia.encerra();

    TClientDataSet dados;
    carrega(guardada, dados);
    EXPECT_GT(dados.recordCount(), 0);
    // An empty packet still carries its field layout, checked below, so it can be loaded like a
    // stored one.
    EXPECT_FALSE(FalhaMenu(ausente, mensagens)) << "no stored configuration is an empty packet, not an error";
    carrega(ausente, dados);
    EXPECT_EQ(dados.recordCount(), 0);
    EXPECT_GE(dados.findFieldIndex(QStringLiteral("CDMENUITEM")), 0);
}

TEST_F(ChamadasRemotas, TelasDosGruposDoOperador)
{
    TSequenciaChamadas sequencia(conexao);
    const TRemoteValue membro =
        GetGruposOperador(conexao, QStringLiteral("GER"), QStringLiteral("000000000999"));
    const TRemoteValue comIdioma =
        GetGruposOperador(conexao, SistemaComIdioma(QStringLiteral("GER"), QStringLiteral("ESP")),
                          QStringLiteral("000000000999"));
    const TRemoteValue semGrupo =
        GetGruposOperador(conexao, QStringLiteral("GER"), QStringLiteral("000000000012"));
    sequencia.encerra();

    EXPECT_FALSE(FalhaGrupo(membro, mensagens));
    TClientDataSet telas;
    carrega(membro, telas);
    ASSERT_GT(telas.recordCount(), 0);
    const QStringList bpls = coluna(telas, QStringLiteral("DSBPL"));
    // Duplicates would mean rows were not grouped per screen.
    EXPECT_EQ(QSet<QString>(bpls.begin(), bpls.end()).size(), bpls.size()) << "one row per screen";
    for (telas.first(); !telas.eof(); telas.next()) {
        EXPECT_TRUE(telas.fieldByName(QStringLiteral("DSBPL")).asString().startsWith(QLatin1String("GER")));
        EXPECT_GE(telas.fieldByName(QStringLiteral("NRTIPOMENU")).asInteger(), 0);
    }

    TClientDataSet telasComIdioma;
    carrega(comIdioma, telasComIdioma);
    // With the language in front of the system code the same screens come back in the same order.
    EXPECT_EQ(coluna(telasComIdioma, QStringLiteral("DSBPL")), bpls);

    TClientDataSet nenhuma;
    carrega(semGrupo, nenhuma);
    EXPECT_EQ(nenhuma.recordCount(), 0);
}

TEST_F(ChamadasRemotas, PesquisasDeOperadorEGrupo)
{
    // Each search sends a code parameter and a P_T companion: a null code with "T" lists all, a
    // code with a null companion matches one.
    const QVariant todos = QStringLiteral("T");
    const struct
    {
        const char *caso;
        QString sql;
        QList<TParametroQuery> parametros;
        QString campo;
        QStringList codigos;
    } casos[] = {
        {"every group, by code",
         SqlPesqGrupo(),
         {{QStringLiteral("P_CDGRUPOPER"), QVariant()}, {QStringLiteral("P_TCDGRUPOPER"), todos}},
         QStringLiteral("CDGRUPOPER"),
         {"01", "02", "03", "04", "05", "06"}},
        {"one group",
         SqlPesqGrupo(),
         {{QStringLiteral("P_CDGRUPOPER"), QStringLiteral("03")},
          {QStringLiteral("P_TCDGRUPOPER"), QVariant()}},
         QStringLiteral("CDGRUPOPER"),
         {"03"}},
        {"one operator",
         SqlPesqOper(),
         {{QStringLiteral("P_CDOPERADOR"), QStringLiteral("000000000999")},
          {QStringLiteral("P_TCDOPERADOR"), QVariant()}},
         QStringLiteral("CDOPERADOR"),
         {"000000000999"}},
        {"a code that is SQL stays a value",
         SqlPesqOper(),
         {{QStringLiteral("P_CDOPERADOR"), QStringLiteral("1' OR 'T'='T")},
          {QStringLiteral("P_TCDOPERADOR"), QVariant()}},
         QStringLiteral("CDOPERADOR"),
         {}},
    };
    TSequenciaChamadas sequencia(conexao);
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        TClientDataSet linhas;
        carrega(GetQueryData(conexao, caso.sql, caso.parametros), linhas);
        EXPECT_EQ(coluna(linhas, caso.campo), caso.codigos);
    }
}

TEST_F(ChamadasRemotas, GravaUmaConfiguracaoELeDeVolta)
{
    TSequenciaChamadas sequencia(conexao);
    TClientDataSet padrao;
    carrega(GetMenuPadrao(conexao, QStringLiteral("FIN")), padrao);
    QString tela;
    // Stops at the first record with a non-empty screen code.
    for (padrao.first(); !padrao.eof() && tela.isEmpty(); padrao.next())
        tela = padrao.fieldByName(QStringLiteral("DSBPL")).asString();
    ASSERT_FALSE(tela.isEmpty());

    const auto texto = [](const char *nome, int tamanho) {
        return TFieldDef{QString::fromLatin1(nome), TFieldType::String, tamanho, false};
    };
    const auto inteiro = [](const char *nome) {
        return TFieldDef{QString::fromLatin1(nome), TFieldType::Integer, 0, false};
    };
    TClientDataSet cdsMenuOper;
    cdsMenuOper.createDataSet({texto("CDOPERADOR", 12), texto("CDSISTOPER", 10), texto("CDMENUITOPER", 20),
                               texto("DSCAPTIONOPE", 80), texto("DSBPLOPER", 10), inteiro("NRTPMENUOPER"),
                               inteiro("NRATALHOOPER"), inteiro("NRNIVELOPER"), inteiro("NRPOSBOTOPER"),
                               inteiro("NRMENUGROPER"),
                               TFieldDef{QStringLiteral("FGIMAGEMOPER"), TFieldType::Graphic, 0, false}});
    const QString operador = QStringLiteral("000000000999");
    // A root item with a caption and no screen; the ç checks that non-ASCII text survives the
    // round trip.
    cdsMenuOper.appendRecord({operador, QStringLiteral("FIN"), QStringLiteral("01"),
                              QStringLiteral("Meu menu ção"), QVariant(), 0, 0, 0, QVariant(), 0,
                              QVariant()});
    cdsMenuOper.appendRecord({operador, QStringLiteral("FIN"), QStringLiteral("01.01"), QVariant(), tela, 0,
                              0, 1, QVariant(), 0, QVariant()});

    const TRemoteValue gravou =
        SetMenu(conexao, QStringLiteral("O"), operador, QStringLiteral("FIN"), cdsMenuOper);
    EXPECT_TRUE(gravou.isValue()) << gravou.text().toStdString();
    EXPECT_EQ(gravou.value(), QVariant(true));

    TClientDataSet lida;
    carrega(GetMenuConfigurado(conexao, QStringLiteral("O"), operador, QStringLiteral("FIN")), lida);
    ASSERT_TRUE(lida.locate(QStringLiteral("CDMENUITEM"), QStringLiteral("01"), false));
    // As the test expects, the stored caption reads back with ¤ in front.
    EXPECT_EQ(lida.fieldByName(QStringLiteral("DSCAPTION")).asString(), QStringLiteral("¤Meu menu ção"));
    ASSERT_TRUE(lida.locate(QStringLiteral("CDMENUITEM"), QStringLiteral("01.01"), false));
    EXPECT_EQ(lida.fieldByName(QStringLiteral("DSBPL")).asString(), tela);
    // The child was written without a caption but reads back with one.
    EXPECT_FALSE(lida.fieldByName(QStringLiteral("DSCAPTION")).asString().isEmpty());

    // A refused configuration is an error text and leaves the stored one as it was.
    cdsMenuOper.first();
    cdsMenuOper.edit();
    // The first row now names an operator other than the one the call is for, and the call must be
    // refused.
    cdsMenuOper.fieldByName(QStringLiteral("CDOPERADOR")).setString(QStringLiteral("000000000001"));
    cdsMenuOper.post();
    const TRemoteValue recusada =
        SetMenu(conexao, QStringLiteral("O"), operador, QStringLiteral("FIN"), cdsMenuOper);
    EXPECT_TRUE(recusada.isText());
    TClientDataSet depois;
    carrega(GetMenuConfigurado(conexao, QStringLiteral("O"), operador, QStringLiteral("FIN")), depois);
    // A refused save leaves the stored configuration exactly as read before.
    EXPECT_EQ(depois.data(), lida.data());
}

TEST_F(ChamadasRemotas, ImportacaoDoProdutoComposto)
{
    const TSequenciaChamadas sequencia(conexao);
    TClientDataSet grupo;
    // The group menu uses its own field names, DSCAPTIONGRU and DSBPLGRUP, checked below.
    carrega(getMenuGrupOper(conexao, QStringLiteral("03")), grupo);
    EXPECT_GT(grupo.recordCount(), 0);
    EXPECT_GE(grupo.findFieldIndex(QStringLiteral("DSCAPTIONGRU")), 0);
    EXPECT_GE(grupo.findFieldIndex(QStringLiteral("DSBPLGRUP")), 0);

    TClientDataSet pls;
    carrega(GetMenuPLS(conexao), pls);
    EXPECT_GT(pls.recordCount(), 0);
    // Every PLS screen must be empty or FIN, EST or FAT followed by five digits.
    const QRegularExpression componente(QStringLiteral("^(FIN|EST|FAT)\\d{5}$"));
    for (const QString &bpl : coluna(pls, QStringLiteral("DSBPL")))
        EXPECT_TRUE(bpl.isEmpty() || componente.match(bpl).hasMatch()) << bpl.toStdString();
}

TEST_F(ChamadasRemotas, UmTokenErradoERecusadoEASequenciaFecha)
{
    // The refusal comes as an Rpc error with code -32001, from the constructor or the first call,
    // and the destructor still closes the connection during unwinding.
    conexao.setToken(QStringLiteral("errado"));
    try {
        const TSequenciaChamadas sequencia(conexao);
        GetSistemasMenu(conexao, QString());
        FAIL() << "a wrong token was accepted";
    } catch (const ENetError &erro) {
        EXPECT_EQ(erro.kind(), ENetError::Kind::Rpc);
        EXPECT_EQ(erro.code(), -32001);
    }
    EXPECT_FALSE(conexao.connected());
}

} // namespace

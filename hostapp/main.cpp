#include "HostServices.h"
#include "IconeAplicacao.h"
#include "ModuloEntrada.h"
#include "TCarregadorModulo.h"
#include "TClienteServidor.h"
#include "THostConfig.h"
#include "THostServices.h"
#include "TNetConnection.h"
#include "TQtHostServices.h"
#include "TRenovaSessao.h"
#include "TfrmAdministracao.h"
#include "TfrmHostPrincipal.h"
#include "TfrmLogin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <optional>

namespace {

bool grava(QWidget *janela, const QString &pasta, const QString &nome)
{
    const QString arquivo = QDir(pasta).filePath(nome);
    const bool ok = janela && janela->grab().save(arquivo);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "captura" : "falha ao gravar", qPrintable(arquivo));
    return ok;
}

QWidget *janelaDoEditor()
{
    for (QWidget *janela : QApplication::topLevelWidgets()) {
        if (janela->objectName() == QLatin1String("frmConfigMenu") && janela->isVisible())
            return janela;
    }
    return nullptr;
}

// The pictures of the screens that the README shows: the host with its administration screen, then
// the editor opened for the first operator, with and without the default tree.
void capturaTelas(TfrmHostPrincipal &principal, const QString &pasta)
{
    QDir().mkpath(pasta);
    grava(&principal, pasta, QStringLiteral("host.png"));
    TfrmAdministracao *administracao = principal.AbreAdministracao();
    QApplication::processEvents();
    grava(&principal, pasta, QStringLiteral("host-administracao.png"));

    QTimer::singleShot(600, &principal, [pasta] {
        QWidget *editor = janelaDoEditor();
        if (!editor) {
            std::fprintf(stderr, "o editor não abriu\n");
            return;
        }
        grava(editor, pasta, QStringLiteral("editor.png"));
        if (auto *esconder = editor->findChild<QObject *>(QStringLiteral("sbtEsconderPadrao")))
            QMetaObject::invokeMethod(esconder, "click");
        QApplication::processEvents();
        grava(editor, pasta, QStringLiteral("editor-sem-padrao.png"));
        editor->close();
    });
    if (administracao &&
        administracao->Seleciona(QStringLiteral("O"), principal.property("operador").toString()))
        administracao->ConfiguraSelecionado();
}

// The password handed over without a command line, for an unattended start (the demo): the
// environment variable MENUCFG_SENHA, removed at once so that nothing started later inherits it,
// or the first line of the --password-file file.
QString senhaDada(const THostConfig &config)
{
    QString senha = qEnvironmentVariable("MENUCFG_SENHA");
    qunsetenv("MENUCFG_SENHA");
    if (!senha.isEmpty() || config.arquivoSenha.isEmpty())
        return senha;
    QFile arquivo(config.arquivoSenha);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    QByteArray linha = arquivo.readLine(1024);
    senha = QString::fromUtf8(linha).remove(u'\n').remove(u'\r');
    linha.fill('\0');
    return senha;
}

// Signs the operator in: straight away with a password handed over, otherwise (or when that one
// is refused) through the sign-in dialog. Nothing when the user leaves with "Sair".
std::optional<TSessaoHost> EntraOperador(TClienteServidor &cliente, const QString &operador, QString senha)
{
    TSessaoHost sessao;
    const auto entrar = [&cliente, &sessao](const QString &codigo, const QString &texto) {
        return cliente.Entra(codigo, texto, sessao);
    };
    QString motivo;
    if (!senha.isEmpty() && !operador.isEmpty()) {
        motivo = entrar(Ajusta(operador, 12), senha);
        senha.fill(u'\0');
        if (motivo.isEmpty())
            return sessao;
    }
    TfrmLogin login(entrar, operador);
    login.MostraMensagem(motivo);
    if (login.exec() != QDialog::Accepted)
        return std::nullopt;
    return sessao;
}

} // namespace

int main(int argc, char *argv[])
{
    // --help needs no display.
    if (const std::optional<int> codigo = AjudaSemTela(argc, argv))
        return *codigo;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("menucfg-host"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Every window from the first one on, the sign-in included, carries the application's icon.
    QApplication::setWindowIcon(IconeAplicacao());

    const THostConfigResultado lido = LeHostConfig(QApplication::arguments());
    if (!lido.config) {
        std::fprintf(lido.ajuda ? stdout : stderr, "%s\n", qPrintable(lido.erro));
        return lido.ajuda ? 0 : 2;
    }
    THostConfig config = *lido.config;

    TQtHostServices servicos;
    if (!servicos.setIdioma(config.idioma)) {
        std::fprintf(stderr, "Idioma sem tradução disponível: %s\n", qPrintable(config.idioma));
        return 2;
    }
    servicos.setModuloAtiv(config.numeroModulo());
    servicos.setEndereco(config.servidor, config.porta);
    const THostServices::Scope escopo(servicos);
    servicos.setWebToken(config.token);

    TNetConnection conexao;
    conexao.setServerName(QStringLiteral("Bib.rdmDBGeral"));
    QObject::connect(&conexao, &TNetConnection::beforeConnect, &conexao, [&conexao, &servicos] {
        conexao.setHost(servicos.WebURL());
        conexao.setPort(servicos.WebPort());
        conexao.setToken(servicos.WebToken());
    });

    TClienteServidor cliente(conexao);
    const std::optional<TSessaoHost> sessao = EntraOperador(cliente, config.operador, senhaDada(config));
    if (!sessao)
        return 0;
    // From here on every call, the module's included, carries the session; one that is over is
    // opened again by signing in again.
    servicos.setWebToken(sessao->token);
    std::optional<TRenovaSessao> renovacao;
    renovacao.emplace(sessao->operador, sessao->token,
                      [&servicos](const TSessaoHost &nova) { servicos.setWebToken(nova.token); });
    config.operador = sessao->operador;
    config.podeConfigurar = sessao->podeConfigurar;

    TCarregadorModulo carregador(QApplication::applicationDirPath());
    servicos.setUnloadHandler([&carregador](const QMetaObject *, QWidget *) { carregador.NotificaUnload(); });

    TfrmHostPrincipal principal(config, cliente, carregador);
    principal.setProperty("operador", config.operador);
    servicos.setHostMainForm(&principal);
    // Opens maximised once the server answers; the user may give up while it does not.
    if (!principal.Inicia(conexao))
        return 1;

    if (!config.pastaCapturas.isEmpty()) {
        QTimer::singleShot(500, &principal, [&principal, &config] {
            capturaTelas(principal, config.pastaCapturas);
            QApplication::quit();
        });
    }
    const int resultado = QApplication::exec();
    servicos.setHostMainForm(nullptr);
    renovacao.reset();
    cliente.FechaSessao();
    return resultado;
}

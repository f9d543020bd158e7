#include "ModuloEntrada.h"
#include "TCarregadorModulo.h"
#include "TClienteServidor.h"
#include "THostConfig.h"
#include "THostServices.h"
#include "TNetConnection.h"
#include "TQtHostServices.h"
#include "TfrmAdministracao.h"
#include "TfrmHostPrincipal.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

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

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("menucfg-host"));
    QApplication::setStyle(QStringLiteral("Fusion"));

    const THostConfigResultado lido = LeHostConfig(QApplication::arguments());
    if (!lido.config) {
        std::fprintf(lido.ajuda ? stdout : stderr, "%s\n", qPrintable(lido.erro));
        return lido.ajuda ? 0 : 2;
    }
    const THostConfig &config = *lido.config;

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
    QObject::connect(&conexao, &TNetConnection::beforeConnect, &conexao, [&conexao, &servicos, &config] {
        conexao.setHost(servicos.WebURL());
        conexao.setPort(servicos.WebPort());
        conexao.setToken(config.token);
    });

    TClienteServidor cliente(conexao);
    TCarregadorModulo carregador(QApplication::applicationDirPath());
    servicos.setUnloadHandler([&carregador](const QMetaObject *, QWidget *) { carregador.NotificaUnload(); });

    TfrmHostPrincipal principal(config, cliente, carregador);
    principal.setProperty("operador", config.operador);
    servicos.setHostMainForm(&principal);
    principal.LoadMenus();
    principal.resize(1280, 800);
    principal.show();

    if (!config.pastaCapturas.isEmpty()) {
        QTimer::singleShot(500, &principal, [&principal, &config] {
            capturaTelas(principal, config.pastaCapturas);
            QApplication::quit();
        });
    }
    const int resultado = QApplication::exec();
    servicos.setHostMainForm(nullptr);
    return resultado;
}

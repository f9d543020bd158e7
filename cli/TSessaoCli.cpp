/*
 * Opens and closes a command's server session. The constructor resolves host and port from
 * options, the environment or defaults. It then either uses a shared token as given, or signs in
 * an operator with a password gathered by senhaDada and keeps the session token the server
 * returns. Password and token sources are read once, their environment variables are removed, and
 * password buffers are zeroed after use. The destructor signs out only a session it opened, and
 * FalhaDaChamada maps call errors to exit codes for every caller in the command line.
 */
#include "TSessaoCli.h"

#include "CodigoSaida.h"
#include "TClientDataSet.h"
#include "TEcoDesligado.h"
#include "TSequenciaChamadas.h"

#include <QCommandLineParser>
#include <QFile>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

constexpr int MaxSenha = 1024;

// Reads at most MaxSenha characters of one line from de, and zeroes the std::string copy so that
// only the returned QString holds the text.
QString primeiraLinha(std::FILE *de)
{
    std::string linha;
    LePrimeiraLinha(de, linha, MaxSenha); // a longer line is cut there, as it always was
    QString senha = QString::fromUtf8(linha.data(), qsizetype(linha.size()));
    std::fill(linha.begin(), linha.end(), '\0');
    return senha;
}

// Sources are tried in order: --password-file, --password-stdin, MENUCFG_SENHA, then the terminal;
// the first that applies wins. An empty result makes the constructor fail with SaidaEntrada.
QString senhaDada(const QCommandLineParser &parser)
{
    if (parser.isSet(QStringLiteral("password-file"))) {
        QFile arquivo(parser.value(QStringLiteral("password-file")));
        if (!arquivo.open(QIODevice::ReadOnly))
            throw EFalhaCli{SaidaEntrada,
                            QStringLiteral("Arquivo de senha ilegível: %1").arg(arquivo.fileName())};
        // Only the first line counts, up to MaxSenha bytes; CR and LF are removed, so a file saved
        // with CRLF gives the same password.
        QByteArray linha = arquivo.readLine(MaxSenha);
        const QString senha = QString::fromUtf8(linha).remove(u'\n').remove(u'\r');
        linha.fill('\0');
        return senha;
    }
    if (parser.isSet(QStringLiteral("password-stdin")))
        return primeiraLinha(stdin);
    // Read once and removed, so that nothing started later inherits it.
    const QString doAmbiente = qEnvironmentVariable("MENUCFG_SENHA");
    qunsetenv("MENUCFG_SENHA");
    if (!doAmbiente.isEmpty())
        return doAmbiente;
    // With no terminal on stdin and no other source, there is no prompt; the caller reports the
    // empty password.
    if (!isatty(STDIN_FILENO))
        return QString();
    std::fputs("Senha: ", stderr);
    std::fflush(stderr);
    QString senha;
    {
        // Echo is off only while this object lives, which is just the read.
        const TEcoDesligado oculta;
        senha = primeiraLinha(stdin);
    }
    // The Enter key was not echoed, so a newline is written to end the prompt line.
    std::fputc('\n', stderr);
    return senha;
}

// The server's shared token, when one is given: read once and removed from the environment.
QString tokenDado(const QCommandLineParser &parser)
{
    if (parser.isSet(QStringLiteral("token-file"))) {
        QFile arquivo(parser.value(QStringLiteral("token-file")));
        if (!arquivo.open(QIODevice::ReadOnly))
            throw EFalhaCli{SaidaEntrada,
                            QStringLiteral("Arquivo de token ilegível: %1").arg(arquivo.fileName())};
        // Surrounding whitespace is dropped, so a trailing newline in the file does no harm.
        return QString::fromUtf8(arquivo.readLine(MaxSenha)).trimmed();
    }
    const QString token = qEnvironmentVariable("MENUCFG_TOKEN");
    qunsetenv("MENUCFG_TOKEN");
    return token.trimmed();
}

QString semMarcador(QString texto)
{
    // Strips the server's error prefix; 6 is the length of "ERRO: ".
    if (texto.startsWith(QLatin1String("ERRO: ")))
        texto.remove(0, 6);
    return texto;
}

} // namespace

void TSessaoCli::AcrescentaOpcoes(QCommandLineParser &parser)
{
    parser.addOptions({
        {QStringLiteral("server"),
         QStringLiteral("Servidor de aplicação (padrão: MENUCFG_SERVIDOR ou 127.0.0.1)."),
         QStringLiteral("host")},
        {QStringLiteral("port"), QStringLiteral("Porta do servidor (padrão: MENUCFG_PORTA ou 8211)."),
         QStringLiteral("porta")},
        {QStringLiteral("user"),
         QStringLiteral("Operador que entra no servidor (padrão: MENUCFG_USUARIO); precisa poder configurar "
                        "menus."),
         QStringLiteral("código")},
        {QStringLiteral("password-file"), QStringLiteral("Lê a senha da primeira linha do arquivo."),
         QStringLiteral("arquivo")},
        {QStringLiteral("password-stdin"), QStringLiteral("Lê a senha da primeira linha da entrada padrão.")},
        {QStringLiteral("token-file"),
         QStringLiteral(
             "Em vez de entrar como operador, usa o token compartilhado do servidor lido deste arquivo "
             "(ou de MENUCFG_TOKEN), de servidor para servidor."),
         QStringLiteral("arquivo")},
    });
}

TSessaoCli::TSessaoCli(const QCommandLineParser &parser)
{
    QString servidor = parser.value(QStringLiteral("server"));
    if (servidor.isEmpty())
        servidor = qEnvironmentVariable("MENUCFG_SERVIDOR", QStringLiteral("127.0.0.1"));
    // If --port is given, it wins even when empty; a value that is not a number in 1..65535 ends
    // with SaidaUso.
    const QString textoPorta = parser.isSet(QStringLiteral("port"))
                                   ? parser.value(QStringLiteral("port"))
                                   : qEnvironmentVariable("MENUCFG_PORTA", QStringLiteral("8211"));
    bool ok = false;
    const int porta = textoPorta.toInt(&ok);
    if (!ok || porta <= 0 || porta > 65535)
        throw EFalhaCli{SaidaUso, QStringLiteral("Porta inválida: %1").arg(textoPorta)};
    m_conexao.setServerName(QStringLiteral("Bib.rdmDBGeral"));
    m_conexao.setHost(servidor);
    m_conexao.setPort(porta);
    // A shared token skips user and password entirely; m_sessaoAberta stays false, so no sign-out
    // is sent.
    if (const QString token = tokenDado(parser); !token.isEmpty()) {
        m_conexao.setToken(token);
        return;
    }
    QString usuario = parser.value(QStringLiteral("user"));
    if (usuario.isEmpty())
        usuario = qEnvironmentVariable("MENUCFG_USUARIO");
    if (usuario.isEmpty())
        throw EFalhaCli{
            SaidaUso, QStringLiteral("Falta o operador que entra no servidor (--user ou MENUCFG_USUARIO).")};
    // An all-digit code shorter than 12 characters is zero-padded on the left, so "42" becomes
    // "000000000042"; a code with any non-digit is passed unchanged.
    if (usuario.size() < 12 &&
        std::all_of(usuario.cbegin(), usuario.cend(), [](QChar c) { return c.isDigit(); }))
        usuario = usuario.rightJustified(12, u'0');
    QString senha = senhaDada(parser);
    if (senha.isEmpty())
        throw EFalhaCli{SaidaEntrada,
                        QStringLiteral("Falta a senha: dê-a no terminal, na entrada padrão "
                                       "(--password-stdin), num arquivo (--password-file) ou em "
                                       "MENUCFG_SENHA; nunca na linha de comando.")};
    TRemoteValue resposta;
    try {
        const TSequenciaChamadas sequencia(m_conexao);
        resposta = m_conexao.call(QStringLiteral("AbreSessao"), QVariantList{usuario, senha});
    } catch (const ENetError &erro) {
        // The password is zeroed here because FalhaDaChamada throws and the zeroing below would be
        // skipped.
        senha.fill(u'\0');
        FalhaDaChamada(erro, QStringLiteral("ao entrar"));
    }
    senha.fill(u'\0');
    // A text answer is the refusal reason, shown without the "ERRO: " prefix.
    if (resposta.isText())
        throw EFalhaCli{SaidaEntrada, semMarcador(resposta.text())};
    TClientDataSet linha;
    resposta.assignTo(linha);
    linha.first();
    // An answer that is not a packet, or a packet with no rows, means no session was opened.
    if (!resposta.isDataPacket() || linha.eof())
        throw EFalhaCli{SaidaConexao, QStringLiteral("O servidor %1 não abriu a sessão.").arg(Servidor())};
    // Later calls on this connection carry the DSTOKEN value the server returned.
    m_conexao.setToken(linha.fieldByName(QStringLiteral("DSTOKEN")).asString());
    m_sessaoAberta = true;
}

TSessaoCli::~TSessaoCli()
{
    if (!m_sessaoAberta)
        return;
    try {
        const TSequenciaChamadas sequencia(m_conexao);
        // Any failure is swallowed here, since the destructor must not throw.
        m_conexao.call(QStringLiteral("FechaSessao"), QJsonArray{});
    } catch (...) {
        // The session ends on its own when it expires.
    }
}

void FalhaDaChamada(const ENetError &erro, const QString &acao)
{
    // An Rpc error with code 0 is a plain server message, shown alone; other Rpc codes get acao
    // appended; any other error kind exits with SaidaConexao.
    if (erro.kind() == ENetError::Kind::Rpc && erro.code() == 0)
        throw EFalhaCli{SaidaServidor, semMarcador(erro.message())};
    if (erro.kind() == ENetError::Kind::Rpc)
        throw EFalhaCli{SaidaServidor, QStringLiteral("%1 %2").arg(erro.message(), acao)};
    throw EFalhaCli{SaidaConexao, QStringLiteral("%1 (%2)").arg(erro.message(), acao)};
}

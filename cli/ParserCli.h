#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// The command line of one command: its description, the options every command takes and its own;
// --help prints them with the exit codes.
class TParserCli final
{
public:
    TParserCli(const QString &comando, const QString &descricao, bool usaServidor = true);

    QCommandLineParser &Parser() { return m_parser; }
    // Parses; false when the command is done already (help printed) or the line was wrong, with
    // the exit code in *codigo.
    bool Analisa(const QStringList &argumentos, int *codigo);
    QString Valor(const QString &opcao) const { return m_parser.value(opcao); }
    bool Tem(const QString &opcao) const { return m_parser.isSet(opcao); }
    // A required option: EFalhaCli with SaidaUso when it is missing.
    QString Exige(const QString &opcao) const;

private:
    QString m_comando;
    QCommandLineParser m_parser;
};

// Texts shared by the help of every command.
QString TextoCodigosSaida();

// Writes to standard output and standard error, UTF-8.
void Escreve(const QString &texto);
void EscreveErro(const QString &texto);

/*
 * Returns the import dialog's message rows, built once on the first call as a function-local
 * static and shared by every later caller.
 */
#include "MensagensImportConfigMenu.h"

const QStringList &MensagensImportConfigMenu()
{
    static const QStringList linhas = {
        QStringLiteral("OperNInf|Operador deve ser informado."),
        QStringLiteral("GrupNInf|Grupo deve ser informado."),
        QStringLiteral("ErroMenuNFound|Arquivo de configuração do menu não encontrado. (%s)"),
        QStringLiteral("ErroMenu|Não foi possível carregar configuração do menu.\\r\\n"),
        QStringLiteral("NoMenuConfig|Não existe configuração de menu para os dados informados."),
        QStringLiteral("OperNCad|Operador não cadastrado."),
        QStringLiteral("GrupNCad|Grupo não cadastrado."),
    };
    return linhas;
}

/*
 * Builds the host menu by giving each granted screen code an empty TConcessoes entry and passing
 * them to MenuEfetivo and SoOsDoMenu.
 */
#include "TMenuHost.h"

std::vector<TItemMenuHost> MontaMenuHost(const QJsonObject &configuracao, const QJsonObject &padrao,
                                         const QSet<QString> &telasDosGrupos)
{
    TConcessoes concessoes;
    for (const QString &tela : telasDosGrupos)
        concessoes.insert(tela, {});
    return SoOsDoMenu(MenuEfetivo(configuracao, padrao, concessoes));
}

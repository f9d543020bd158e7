#include "ArgumentLimits.h"

#include "MenuLayouts.h"

#include <QList>

namespace menucfg::server {

namespace {

constexpr int LanguagePrefix = 4; // "ESP_", "ING_"
constexpr int QueryTextLimit = 8192;

int ownerCodeWidth()
{
    // Operators have the wider code; a group code that long is simply not found.
    return configLayout(OwnerKind::Operator).fields.at(CfgOwner).size;
}

int systemWidth()
{
    return configLayout(OwnerKind::Operator).fields.at(CfgSistema).size;
}

struct Limits
{
    QString method;
    QList<int> perArgument;
};

const QList<Limits> &limits()
{
    static const QList<Limits> table{
        {QStringLiteral("GetSistemasMenu"), {LanguagePrefix}},
        {QStringLiteral("GetMenu"), {10, 1, ownerCodeWidth(), systemWidth() + LanguagePrefix, 10}},
        {QStringLiteral("SetMenu"), {10, 1, ownerCodeWidth(), systemWidth() + LanguagePrefix, -1}},
        {QStringLiteral("GetQueryData"), {QueryTextLimit, QueryTextLimit}},
        {QStringLiteral("getMenuGrupOper"), {configLayout(OwnerKind::Group).fields.at(CfgOwner).size}},
        {QStringLiteral("AbreSessao"), {ownerCodeWidth(), MaxPasswordCharacters}},
        {QStringLiteral("AlteraSenha"), {MaxPasswordCharacters, MaxPasswordCharacters}},
        {QStringLiteral("GetRevisoesMenu"), {1, ownerCodeWidth(), systemWidth() + LanguagePrefix}},
        {QStringLiteral("GetRevisaoMenu"), {1, ownerCodeWidth(), systemWidth() + LanguagePrefix, 20}},
        {QStringLiteral("RenovaEdicaoMenu"), {1, ownerCodeWidth(), systemWidth() + LanguagePrefix, 40}},
        {QStringLiteral("LiberaEdicaoMenu"), {1, ownerCodeWidth(), systemWidth() + LanguagePrefix, 40}},
        {QStringLiteral("GetDivergenciasMenu"), {systemWidth() + LanguagePrefix}},
        {QStringLiteral("GetAuditoriaMenu"),
         {ownerCodeWidth(), ownerCodeWidth(), ownerCodeWidth(), systemWidth() + LanguagePrefix, 40, 40}},
    };
    return table;
}

} // namespace

int argumentLimit(const QString &method, int index)
{
    for (const Limits &entry : limits()) {
        if (entry.method.compare(method, Qt::CaseInsensitive) == 0)
            return entry.perArgument.value(index, -1);
    }
    return -1;
}

} // namespace menucfg::server

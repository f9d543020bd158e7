/*
 * Maps a module number to its three-letter sigla and its display name by indexing a compile-time
 * table, and gives empty strings for a number outside 0..QtdModulos-1. The table is the only
 * source of both texts, and the same bound is used by THostServicesBase::setModuloAtiv to accept a
 * module number, so every accepted number has a sigla and a name here.
 */
#include "TModulo.h"

#include <array>

namespace {

// Stored as UTF-16 literals, so accented names such as "Patrimônio" go into a QString by
// QString::fromUtf16 at the time of the call.
struct TDadosModulo
{
    const char16_t *sigla;
    const char16_t *nome;
};

// Position is meaning: an entry's index is the module number that SiglaModulo and NomeModulo take,
// so inserting or removing a row in the middle renumbers every later module, and any numbers
// stored elsewhere would then point at other modules. More initialisers than QtdModulos do not
// compile. The table is constexpr, so nothing runs at start-up to fill it.
constexpr std::array<TDadosModulo, QtdModulos> Modulos{{
    {u"GER", u"Gerenciador"},
    {u"FIN", u"Financeiro"},
    {u"EST", u"Estoque"},
    {u"FAT", u"Faturamento"},
    {u"COM", u"Compras"},
    {u"CTB", u"Contabilidade"},
    {u"FOL", u"Folha de Pagamento"},
    {u"FIS", u"Escrita Fiscal"},
    {u"PAT", u"Patrimônio"},
    {u"CRM", u"Relacionamento com Clientes"},
    {u"PCP", u"Planejamento e Controle da Produção"},
    {u"CUS", u"Custos"},
    {u"ORC", u"Orçamento Empresarial"},
    {u"TES", u"Tesouraria"},
    {u"CBR", u"Cobrança"},
    {u"KVR", u"Automação Comercial"},
    {u"VEN", u"Vendas"},
    {u"EXP", u"Expedição"},
    {u"LOG", u"Logística"},
    {u"FRT", u"Gestão de Frotas"},
    {u"MAN", u"Manutenção Industrial"},
    {u"QUA", u"Gestão da Qualidade"},
    {u"RHU", u"Recursos Humanos"},
    {u"PON", u"Ponto Eletrônico"},
    {u"TRE", u"Treinamento e Desenvolvimento"},
    {u"SEG", u"Segurança do Trabalho"},
    {u"MED", u"Medicina Ocupacional"},
    {u"CON", u"Contratos"},
    {u"PRJ", u"Gestão de Projetos"},
    {u"SRV", u"Ordens de Serviço"},
    {u"IMP", u"Importação"},
    {u"EXT", u"Comércio Exterior"},
    {u"WMS", u"Armazenagem"},
    {u"TRA", u"Transportes"},
    {u"CTE", u"Conhecimento de Transporte Eletrônico"},
    {u"NFE", u"Nota Fiscal Eletrônica"},
    {u"NFS", u"Nota Fiscal de Serviços"},
    {u"SPD", u"Escrituração Digital"},
    {u"IND", u"Indicadores de Gestão"},
    {u"WEB", u"Portal do Cliente"},
    {u"PLS", u"Pallas Suite"},
    {u"ECO", u"Comércio Eletrônico"},
    {u"MOB", u"Força de Vendas Móvel"},
    {u"TLV", u"Televendas"},
    {u"CXA", u"Controle de Caixa"},
    {u"BAN", u"Conciliação Bancária"},
    {u"CPG", u"Contas a Pagar"},
    {u"CRC", u"Contas a Receber"},
    {u"CRE", u"Análise de Crédito"},
    {u"LIV", u"Livros Fiscais"},
    {u"ALM", u"Almoxarifado"},
    {u"INV", u"Inventário"},
    {u"REQ", u"Requisições de Materiais"},
    {u"COT", u"Cotações"},
    {u"LIC", u"Licitações"},
    {u"ENG", u"Engenharia de Produto"},
    {u"MRP", u"Necessidades de Materiais"},
    {u"APS", u"Programação da Produção"},
    {u"LAB", u"Laboratório"},
    {u"RAS", u"Rastreabilidade"},
    {u"AGR", u"Agronegócio"},
    {u"CNS", u"Construção Civil"},
    {u"IMO", u"Administração de Imóveis"},
    {u"LOC", u"Locação de Equipamentos"},
    {u"EDU", u"Gestão Educacional"},
    {u"HSP", u"Gestão Hospitalar"},
    {u"FAR", u"Farmácia"},
    {u"HOT", u"Hotelaria"},
    {u"RES", u"Restaurantes"},
    {u"POS", u"Pós-Venda"},
    {u"GAR", u"Garantias"},
    {u"ASS", u"Assistência Técnica"},
    {u"CHM", u"Central de Chamados"},
    {u"DOC", u"Gestão de Documentos"},
    {u"WFL", u"Fluxo de Trabalho"},
    {u"AUD", u"Auditoria"},
    {u"JUR", u"Jurídico"},
    {u"TRI", u"Gestão Tributária"},
    {u"CEM", u"Consolidação de Empresas"},
    {u"REL", u"Gerador de Relatórios"},
    {u"INT", u"Integração"},
    {u"EDI", u"Troca Eletrônica de Documentos"},
    {u"BKP", u"Cópia de Segurança"},
    {u"ACE", u"Controle de Acesso"},
    {u"UTI", u"Utilitários"},
}};

// The one guard before any indexing of the table, checking both ends of the range.
bool existe(int modulo)
{
    return modulo >= 0 && modulo < QtdModulos;
}

} // namespace

QString SiglaModulo(int modulo)
{
    // E.g. SiglaModulo(1) gives "FIN" and NomeModulo(1) gives "Financeiro"; SiglaModulo(-1) gives
    // an empty string.
    return existe(modulo) ? QString::fromUtf16(Modulos[modulo].sigla) : QString();
}

QString NomeModulo(int modulo)
{
    return existe(modulo) ? QString::fromUtf16(Modulos[modulo].nome) : QString();
}

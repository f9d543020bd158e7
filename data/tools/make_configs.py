#!/usr/bin/env python3
"""Builds the demo's stored menu configurations (data/configs/) from the default menus.

Each configuration below starts from a system's default menu (data/menus/<SYSTEM>.json)
and applies a few edits, as an administrator would in the editor: keep only some
branches, drop or disable items, give own captions, move screens into an own submenu,
and lay out the toolbar. Items are addressed by screen code ("FIN20100") or by the
path of their captions without "&" ("Contas a Pagar/Cheques Emitidos").

Run: python3 data/tools/make_configs.py   (then python3 data/tools/check.py)
"""
import copy
import json
import os
import sys

KIND_OWN = 15  # "Menu Criado pelo Usuário"

BASIC_GER = dict(
    only=['Arquivo', 'Relatórios/Operadores Cadastrados', 'Utilitários/Calculadora', 'Utilitários/Agenda',
          'Utilitários/Mensagens entre Operadores', 'Utilitários/Visualizador de Relatórios', 'Janela', 'Ajuda'],
    drop=['GER10300'],
    buttons={'Utilitários/Calculadora': 1, 'Ajuda/Conteúdo da Ajuda': 3},
    separators=[2],
)

CONFIGS = {
    # Groups
    'G_01_GER': dict(
        buttons={'GER20100': 1, 'GER20200': 2, 'GER50000': 4, 'Utilitários/Calculadora': 5, 'Utilitários/Banco de Dados/Cópia de Segurança': 6,
                 'Ajuda/Conteúdo da Ajuda': 8},
        separators=[3, 7],
    ),
    'G_02_GER': BASIC_GER,
    'G_03_GER': BASIC_GER,
    'G_04_GER': BASIC_GER,
    'G_06_GER': dict(BASIC_GER, only=BASIC_GER['only'] + ['Relatórios']),
    'G_02_FIN': dict(
        drop=['Relatórios/DRE Gerencial'],
        disable=['Processos/Fechamento de Período', 'Processos/Reabertura de Período',
                 'Tesouraria/Aplicações Financeiras', 'Tesouraria/Empréstimos e Financiamentos'],
        rename={'FIN20200': 'Rece&bimento de Títulos', 'Consultas': 'Co&nsultas Financeiras'},
        buttons={'FIN20100': 1, 'FIN20200': 2, 'FIN30100': 4, 'FIN30200': 5, 'FIN40100': 7,
                 'Processos/Calculadora': 8},
        separators=[3, 6],
    ),
    'G_03_EST': dict(
        disable=['Movimentação/Produção', 'Processos/Fechamento Mensal', 'Processos/Reabertura de Mês'],
        rename={'EST20300': '&Transferências entre Depósitos'},
        buttons={'EST10100': 1, 'EST20100': 2, 'EST20300': 3, 'EST30100': 5, 'EST40100': 6},
        separators=[4],
    ),
    'G_03_COM': dict(
        disable=['Solicitações/Aprovação de Solicitações', 'Pedidos/Aprovação de Pedidos',
                 'Cadastros/Alçadas de Aprovação'],
    ),
    'G_04_FAT': dict(
        drop=['Processos'],
        disable=['Cadastros/Tributação', 'Notas Fiscais/Cancelamento de NF-e',
                 'Notas Fiscais/Inutilização de Numeração'],
        buttons={'FAT10100': 1, 'FAT20200': 2, 'FAT30100': 4, 'Notas Fiscais/Monitor de NF-e': 5, 'Consultas/Faturamento do Dia': 7},
        separators=[3, 6],
    ),
    'G_04_KVR001': dict(
        disable=['Caixa/Redução Z', 'TEF/Funções Administrativas'],
        rename={'Vendas/Frente de Caixa': 'PDV - &Frente de Caixa'},
    ),
    'G_04_KVR003': dict(
        disable=['Relatórios'],
    ),
    'G_05_CTB': dict(
        drop=['Utilitários/Renumerar Lançamentos'],
        disable=['Encerramento/Encerramento do Exercício', 'Encerramento/Abertura do Exercício',
                 'Encerramento/Desbloqueio de Período'],
        buttons={'CTB10100': 1, 'CTB20100': 2, 'CTB40100': 4, 'CTB40200': 5, 'CTB50100': 6},
        separators=[3],
    ),
    # Management: the configurations that the composite product's import is built from.
    'G_06_FIN': dict(
        only=['Cadastros/Clientes', 'Cadastros/Fornecedores', 'Cadastros/Contas Bancárias',
              'Contas a Receber/Títulos a Receber', 'Contas a Pagar/Títulos a Pagar', 'Consultas', 'Relatórios'],
        disable=['Relatórios/Despesas por Centro de Custo'],
        buttons={'Consultas/Posição de Clientes': 1, 'Consultas/Saldos Bancários': 2, 'Relatórios/Fluxo de Caixa': 3},
    ),
    'G_06_EST': dict(
        only=['Cadastros/Produtos', 'Cadastros/Grupos de Produtos', 'Movimentação/Inventário/Acerto de Inventário',
              'Movimentação/Inventário/Encerramento de Inventário', 'Consultas', 'Relatórios'],
        buttons={'EST30100': 1, 'Relatórios/Posição de Estoque': 2},
    ),
    'G_06_FAT': dict(
        only=['Cadastros/Vendedores', 'Cadastros/Tabelas de Preço', 'Vendas/Liberação de Pedidos', 'Consultas',
              'Relatórios'],
        buttons={'Consultas/Faturamento do Dia': 1},
    ),
    # Operators
    'O_000000000001_GER': dict(
        rename={'GER50000': 'Configuração de &Menus e Permissões'},
        buttons={'GER20100': 1, 'GER20200': 2, 'GER50000': 3, 'Utilitários/Calculadora': 5, 'Utilitários/Banco de Dados/Cópia de Segurança': 6,
                 'Segurança/Operadores Conectados': 7, 'Ajuda/Conteúdo da Ajuda': 9},
        separators=[4, 8],
    ),
    'O_000000000012_GER': dict(
        only=['Arquivo/Trocar Operador', 'Arquivo/Alterar Senha', 'Utilitários/Calculadora', 'Utilitários/Agenda',
              'Janela', 'Ajuda'],
        buttons={'Utilitários/Calculadora': 1, 'Ajuda/Conteúdo da Ajuda': 2},
    ),
    'O_000000000003_FIN': dict(
        favorites=dict(caption='&Favoritos', at=0, move=['FIN20100', 'FIN20200', 'FIN50100']),
        # Her group grants the payables: the editor shows them as enabled by group.
        disable=['Contas a Pagar', 'Processos/Calculadora'],
        rename={'FIN50300': '&Saldos das Contas'},
        shortcut={'FIN20200': 'F4'},
        buttons={'FIN20100': 1, 'FIN20200': 2, 'FIN50100': 4, 'FIN50300': 5},
        separators=[3],
    ),
    'O_000000000005_EST': dict(
        drop=['Processos'],
        disable=['Movimentação/Inventário/Acerto de Inventário', 'Movimentação/Inventário/Encerramento de Inventário'],
        rename={'Relatórios/Posição de Estoque': 'Posição de Estoque por &Depósito'},
        buttons={'EST10100': 1, 'EST20100': 2, 'EST20300': 3, 'EST30100': 5, 'Relatórios/Posição de Estoque': 6},
        separators=[4],
    ),
    'O_000000000007_FAT': dict(
        only=['Cadastros/Clientes', 'Vendas', 'Notas Fiscais/Emissão de NF-e', 'Notas Fiscais/Monitor de NF-e',
              'Notas Fiscais/Reimpressão de DANFE', 'Consultas'],
        disable=['Vendas/Cancelamento de Pedidos'],
        buttons={'FAT10100': 1, 'FAT20200': 2, 'FAT30100': 3, 'Consultas/Faturamento do Dia': 5},
        separators=[4],
    ),
    'O_000000000009_KVR001': dict(
        only=['Vendas', 'Caixa', 'TEF', 'Consultas', 'Utilitários/Calculadora', 'Utilitários/Abrir Gaveta'],
        disable=['Caixa/Redução Z', 'Vendas/Cancelamento de Cupom'],
        rename={'Vendas/Frente de Caixa': '&Vender (PDV)'},
        buttons={'Vendas/Frente de Caixa': 1, 'Vendas/Consulta de Preço': 2, 'Caixa/Fechamento de Caixa': 4,
                 'Utilitários/Calculadora': 5},
        separators=[3],
    ),
    'O_000000000011_CTB': dict(
        disable=['Obrigações'],
        buttons={'CTB20100': 1, 'CTB40100': 2, 'CTB40200': 3, '&Relatórios/Livro Diário': 5},
        separators=[4],
    ),
}


def plain(caption):
    return caption.replace('&', '')


class Menu:
    def __init__(self, items):
        self.items = items

    def walk(self, items=None, path=''):
        for it in (self.items if items is None else items):
            p = path + plain(it['caption'])
            yield it, p, items if items is not None else self.items
            yield from self.walk(it.get('items', []), p + '/')

    def find(self, key):
        key = plain(key)
        found = [(it, parent) for it, p, parent in self.walk()
                 if it.get('bpl') == key or (it['caption'] != '-' and p == key)]
        if len(found) != 1:
            sys.exit('"%s": %d items found' % (key, len(found)))
        return found[0]

    def keep_only(self, keys):
        keep = set()
        for key in keys:
            it, _ = self.find(key)
            keep.add(id(it))

        def prune(items, inside):
            out = []
            for it in items:
                chosen = inside or id(it) in keep
                if it['caption'] == '-':
                    out.append(it)
                elif 'items' in it:
                    it['items'] = prune(it['items'], chosen)
                    if it['items']:
                        out.append(it)
                elif chosen:
                    out.append(it)
            return out
        self.items[:] = prune(self.items, False)

    def tidy(self, items=None, top=True):
        """Removes what the editor would never have saved: empty submenus and stray separators."""
        items = self.items if items is None else items
        for it in items:
            if 'items' in it:
                self.tidy(it['items'], False)
        items[:] = [it for it in items if 'items' not in it or it['items']]
        if top:
            return
        out = []
        for it in items:
            if it['caption'] == '-' and (not out or out[-1]['caption'] == '-'):
                continue
            out.append(it)
        while out and out[-1]['caption'] == '-':
            out.pop()
        items[:] = out


def disable(item):
    kind = item.get('kind', 0)
    if kind >= 0:
        item['kind'] = ~kind
    for child in item.get('items', []):
        disable(child)


def build(system_items, rules):
    menu = Menu(copy.deepcopy(system_items))
    for it, _, _ in menu.walk():
        for lang in ('esp', 'ing'):
            it.pop(lang, None)
        it.pop('button', None)
    if 'only' in rules:
        menu.keep_only(rules['only'])
    for key in rules.get('drop', []):
        it, parent = menu.find(key)
        parent.remove(it)
    for key in rules.get('disable', []):
        disable(menu.find(key)[0])
    # Before renames and moves: the keys are the default paths.
    for key, pos in rules.get('buttons', {}).items():
        menu.find(key)[0]['button'] = pos
    for key, caption in rules.get('rename', {}).items():
        menu.find(key)[0]['caption'] = caption
    for key, text in rules.get('shortcut', {}).items():
        menu.find(key)[0]['shortcut'] = text
    fav = rules.get('favorites')
    if fav:
        moved = []
        for key in fav['move']:
            it, parent = menu.find(key)
            parent.remove(it)
            moved.append(it)
        menu.items.insert(fav['at'], {'caption': fav['caption'], 'kind': KIND_OWN, 'items': moved})
    menu.tidy()
    items = menu.items + [{'separator_button': pos} for pos in rules.get('separators', [])]
    return items


ORDER = ['caption', 'bpl', 'kind', 'shortcut', 'group', 'image', 'button']


def dump_item(it, ind):
    if 'separator_button' in it:
        return ' ' * ind + json.dumps(it)
    head = ', '.join('%s: %s' % (json.dumps(k), json.dumps(it[k], ensure_ascii=False)) for k in ORDER if k in it)
    if 'items' not in it:
        return ' ' * ind + '{' + head + '}'
    inner = ',\n'.join(dump_item(c, ind + 2) for c in it['items'])
    return ' ' * ind + '{' + head + ', "items": [\n' + inner + '\n' + ' ' * ind + ']}'


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    out_dir = os.path.join(root, 'configs')
    os.makedirs(out_dir, exist_ok=True)
    for name, rules in sorted(CONFIGS.items()):
        system = name.split('_')[2]
        with open(os.path.join(root, 'menus', system + '.json'), encoding='utf-8') as f:
            default = json.load(f)
        items = build(default['items'], rules)
        body = ',\n'.join(dump_item(i, 4) for i in items)
        text = '{\n  "system": %s,\n  "items": [\n%s\n  ]\n}\n' % (json.dumps(system), body)
        with open(os.path.join(out_dir, name + '.json'), 'w', encoding='utf-8') as f:
            f.write(text)
    print('%d configurations written to %s' % (len(CONFIGS), os.path.normpath(out_dir)))
    return 0


if __name__ == '__main__':
    sys.exit(main())

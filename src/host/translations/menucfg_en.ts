<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>menucfg</name>
    <message>
        <source>Configuração de Menu</source>
        <translation>Menu Configuration</translation>
    </message>
    <message>
        <source>Operador</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Grupo</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Grupo de Operadores</source>
        <translation>Operator Group</translation>
    </message>
    <message>
        <source>Sistema</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Legenda:</source>
        <translation>Legend:</translation>
    </message>
    <message>
        <source>Habilitado</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>Desabilitado</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>Habilitado por Grupo</source>
        <translation>Enabled by Group</translation>
    </message>
    <message>
        <source>Incluir Item</source>
        <translation>Add Item</translation>
    </message>
    <message>
        <source>Alterar Item</source>
        <translation>Change Item</translation>
    </message>
    <message>
        <source>Excluir Item</source>
        <translation>Delete Item</translation>
    </message>
    <message>
        <source>Carregar Menu Padrão</source>
        <translation>Load Default Menu</translation>
    </message>
    <message>
        <source>Importar Configuração de Menus</source>
        <translation>Import Menu Configuration</translation>
    </message>
    <message>
        <source>Salvar Alterações no Servidor</source>
        <translation>Save Changes to the Server</translation>
    </message>
    <message>
        <source>Limpar Configuração do Menu</source>
        <translation>Clear Menu Configuration</translation>
    </message>
    <message>
        <source>Importar configurações de menu - Pallas Suite</source>
        <translation>Import menu configurations - Pallas Suite</translation>
    </message>
    <message>
        <source>Ocultar/Mostrar Menu Padrão</source>
        <translation>Hide/Show Default Menu</translation>
    </message>
    <message>
        <source>Tipo do Menu</source>
        <translation>Menu Kind</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Código da Tela</source>
        <translation>Screen Code</translation>
    </message>
    <message>
        <source>Atalho</source>
        <translation>Shortcut</translation>
    </message>
    <message>
        <source>Imagem</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Fixar no fim do menu</source>
        <translation>Keep at the end of the menu</translation>
    </message>
    <message>
        <source>Criar como filho de:</source>
        <translation>Create as child of:</translation>
    </message>
    <message>
        <source>Pesquisar Imagem</source>
        <translation>Find Image</translation>
    </message>
    <message>
        <source>Remover Imagem</source>
        <translation>Remove Image</translation>
    </message>
    <message>
        <source>Confirmar</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Inclusão</source>
        <translation>Insertion</translation>
    </message>
    <message>
        <source>Alteração</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Exclusão</source>
        <translation>Deletion</translation>
    </message>
    <message>
        <source>Opções &amp;habilitadas</source>
        <translation>&amp;Enabled options</translation>
    </message>
    <message>
        <source>Opções &amp;desabilitadas</source>
        <translation>&amp;Disabled options</translation>
    </message>
    <message>
        <source>Habilitar &amp;tela</source>
        <translation>Enable &amp;screen</translation>
    </message>
    <message>
        <source>Modificado</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>Importar Configuração de Menu</source>
        <translation>Import Menu Configuration</translation>
    </message>
    <message>
        <source>Importar Configuração de</source>
        <translation>Import Configuration from</translation>
    </message>
    <message>
        <source>Pesquisar</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Não há operador cadastrado.</source>
        <translation>There is no registered operator.</translation>
    </message>
    <message>
        <source>Não há grupo cadastrado.</source>
        <translation>There is no registered group.</translation>
    </message>
    <message>
        <source>&amp;Confirmar</source>
        <translation>&amp;Confirm</translation>
    </message>
    <message>
        <source>C&amp;ancelar</source>
        <translation>C&amp;ancel</translation>
    </message>
    <message>
        <source>Selecionar Imagem</source>
        <translation>Select Image</translation>
    </message>
    <message>
        <source>Menu Configurado</source>
        <translation>Configured Menu</translation>
    </message>
    <message>
        <source>Menu Padrão do Sistema</source>
        <translation>System Default Menu</translation>
    </message>
</context>
</TS>

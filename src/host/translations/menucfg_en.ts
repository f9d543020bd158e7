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
        <source>Pesquisar (Ctrl+F)</source>
        <translation>Search (Ctrl+F)</translation>
    </message>
    <message>
        <source>Procura no título, no código da tela e no atalho, sem distinguir acentos nem maiúsculas</source>
        <translation>Searches the caption, the screen code and the shortcut, ignoring accents and letter case</translation>
    </message>
    <message>
        <source>Ocultar os demais</source>
        <translation>Hide the others</translation>
    </message>
    <message>
        <source>Oculta os itens que não atendem à pesquisa, em vez de esmaecê-los</source>
        <translation>Hides the items that do not match the search instead of dimming them</translation>
    </message>
    <message>
        <source>nenhum item</source>
        <translation>no items</translation>
    </message>
    <message>
        <source>%1 de %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>%1 itens</source>
        <translation>%1 items</translation>
    </message>
    <message>
        <source>%1 e 1 subitem</source>
        <translation>%1 and 1 subitem</translation>
    </message>
    <message>
        <source>%1 e %2 subitens</source>
        <translation>%1 and %2 subitems</translation>
    </message>
    <message>
        <source>Habilitar %1</source>
        <translation>Enable %1</translation>
    </message>
    <message>
        <source>Desabilitar %1</source>
        <translation>Disable %1</translation>
    </message>
    <message>
        <source>Incluir %1</source>
        <translation>Add %1</translation>
    </message>
    <message>
        <source>Alterar %1</source>
        <translation>Change %1</translation>
    </message>
    <message>
        <source>Mover %1</source>
        <translation>Move %1</translation>
    </message>
    <message>
        <source>Incluir %1 do menu padrão</source>
        <translation>Add %1 from the default menu</translation>
    </message>
    <message>
        <source>Excluir %1</source>
        <translation>Delete %1</translation>
    </message>
    <message>
        <source>um separador</source>
        <translation>a separator</translation>
    </message>
    <message>
        <source>o botão %1</source>
        <translation>the button %1</translation>
    </message>
    <message>
        <source>Adicionar %1</source>
        <translation>Add %1</translation>
    </message>
    <message>
        <source>Remover %1</source>
        <translation>Remove %1</translation>
    </message>
    <message>
        <source>Editar a barra de botões</source>
        <translation>Edit the toolbar</translation>
    </message>
    <message>
        <source>Limpar o menu</source>
        <translation>Clear the menu</translation>
    </message>
    <message>
        <source>Carregar as opções habilitadas</source>
        <translation>Load the enabled options</translation>
    </message>
    <message>
        <source>Carregar as opções desabilitadas</source>
        <translation>Load the disabled options</translation>
    </message>
    <message>
        <source>Habilitar a tela '%1'</source>
        <translation>Enable the screen '%1'</translation>
    </message>
    <message>
        <source>Importar uma configuração</source>
        <translation>Import a configuration</translation>
    </message>
    <message>
        <source>Importar o controle de acesso do produto composto</source>
        <translation>Import the composite product's access control</translation>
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
    <message>
        <source>Atenção</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Sim</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Não</source>
        <translation>No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>O servidor informou um erro sem descrição.</source>
        <translation>The server reported an error without a description.</translation>
    </message>
    <message>
        <source>Resposta inesperada do servidor: era esperado um conjunto de dados.</source>
        <translation>Unexpected answer from the server: a data set was expected.</translation>
    </message>
    <message>
        <source>Aguardando resposta do servidor...</source>
        <translation>Waiting for the server's answer...</translation>
    </message>
    <message>
        <source>Processando...</source>
        <translation>Processing...</translation>
    </message>
    <message>
        <source>Aguarde...</source>
        <translation>Please wait...</translation>
    </message>
    <message>
        <source>Nenhum registro encontrado.</source>
        <translation>No record found.</translation>
    </message>
    <message>
        <source>A espera pelo servidor foi cancelada %1.</source>
        <translation>The wait for the server was cancelled %1.</translation>
    </message>
    <message>
        <source>A conexão com o servidor foi encerrada %1.</source>
        <translation>The connection to the server was closed %1.</translation>
    </message>
    <message>
        <source>O servidor não respondeu %1.</source>
        <translation>The server did not answer %1.</translation>
    </message>
    <message>
        <source>Não foi possível conectar ao servidor de aplicação %1.</source>
        <translation>Could not connect to the application server %1.</translation>
    </message>
    <message>
        <source>Outra operação ainda aguarda o servidor %1.</source>
        <translation>Another operation is still waiting for the server %1.</translation>
    </message>
    <message>
        <source>O servidor recusou o pedido %1.</source>
        <translation>The server refused the request %1.</translation>
    </message>
    <message>
        <source>O servidor deu uma resposta inválida %1.</source>
        <translation>The server gave an invalid answer %1.</translation>
    </message>
    <message>
        <source>Servidor: %1.</source>
        <translation>Server: %1.</translation>
    </message>
    <message>
        <source>ao buscar a lista de sistemas</source>
        <translation>while fetching the list of systems</translation>
    </message>
    <message>
        <source>ao carregar o menu do sistema %1</source>
        <translation>while loading the menu of system %1</translation>
    </message>
    <message>
        <source>ao gravar a configuração do menu do sistema %1</source>
        <translation>while saving the menu configuration of system %1</translation>
    </message>
    <message>
        <source>ao buscar os menus do grupo %1</source>
        <translation>while fetching the menus of group %1</translation>
    </message>
    <message>
        <source>ao procurar o operador ou o grupo</source>
        <translation>while looking up the operator or the group</translation>
    </message>
    <message>
        <source>ao carregar a configuração de menu a importar</source>
        <translation>while loading the menu configuration to import</translation>
    </message>
    <message>
        <source>ao iniciar</source>
        <translation>while starting</translation>
    </message>
    <message>
        <source>Escolha o sistema</source>
        <translation>Choose the system</translation>
    </message>
    <message>
        <source>Bitmaps (*.bmp)</source>
        <translation>Bitmaps (*.bmp)</translation>
    </message>
    <message>
        <source>não usado na configuração</source>
        <translation>not used in the configuration</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Separador</source>
        <translation>Separator</translation>
    </message>
    <message>
        <source>Calculadora</source>
        <translation>Calculator</translation>
    </message>
    <message>
        <source>Trocar Operador</source>
        <translation>Switch Operator</translation>
    </message>
    <message>
        <source>Alterar Senha</source>
        <translation>Change Password</translation>
    </message>
    <message>
        <source>Organizar Janelas em Cascata</source>
        <translation>Cascade Windows</translation>
    </message>
    <message>
        <source>Organizar Janelas Lado a Lado</source>
        <translation>Tile Windows</translation>
    </message>
    <message>
        <source>Organizar Ícones</source>
        <translation>Arrange Icons</translation>
    </message>
    <message>
        <source>Exibir Barra de Ferramentas</source>
        <translation>Show Toolbar</translation>
    </message>
    <message>
        <source>Exibir Barra de Status</source>
        <translation>Show Status Bar</translation>
    </message>
    <message>
        <source>Conteúdo da Ajuda</source>
        <translation>Help Contents</translation>
    </message>
    <message>
        <source>Localizar Tópico da Ajuda</source>
        <translation>Search Help Topic</translation>
    </message>
    <message>
        <source>Como Utilizar a Ajuda</source>
        <translation>How to Use Help</translation>
    </message>
    <message>
        <source>Sobre</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Janelas</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>Menu Criado pelo Usuário</source>
        <translation>User-Created Menu</translation>
    </message>
    <message>
        <source>Confirma o carregamento do menu padrão e do menu configurado para o %s?</source>
        <translation>Load the default menu and the configured menu for the %s?</translation>
    </message>
    <message>
        <source>Arquivo de configuração do menu não encontrado. (%s)</source>
        <translation>Menu configuration file not found. (%s)</translation>
    </message>
    <message>
        <source>Não foi possível carregar configuração do menu.\r\n</source>
        <translation>Could not load the menu configuration.\r\n</translation>
    </message>
    <message>
        <source>Deseja aplicar essa alteração para todos os sub-itens?</source>
        <translation>Apply this change to every sub-item?</translation>
    </message>
    <message>
        <source>Cancela inclusão/alteração de dados?</source>
        <translation>Cancel the inclusion/change of data?</translation>
    </message>
    <message>
        <source>Descrição do item deve ser informada.</source>
        <translation>The item's description must be given.</translation>
    </message>
    <message>
        <source>Confirma exclusão?</source>
        <translation>Delete?</translation>
    </message>
    <message>
        <source>A configuração do menu foi modificada. Deseja salvar as alterações antes de sair?</source>
        <translation>The menu configuration was modified. Save the changes before leaving?</translation>
    </message>
    <message>
        <source>Atualizando os dados no servidor...</source>
        <translation>Updating the data on the server...</translation>
    </message>
    <message>
        <source>Confirma limpeza da configuração dos menus para o %s?</source>
        <translation>Clear the menu configuration for the %s?</translation>
    </message>
    <message>
        <source>A configuração do menu foi modificada. Deseja salvar as alterações antes de mudar o sistema?</source>
        <translation>The menu configuration was modified. Save the changes before changing the system?</translation>
    </message>
    <message>
        <source>&amp;Habilitadas</source>
        <translation>&amp;Enabled</translation>
    </message>
    <message>
        <source>&amp;Desabilitadas</source>
        <translation>&amp;Disabled</translation>
    </message>
    <message>
        <source>Escolha como as opções devem ser carregadas automaticamente.</source>
        <translation>Choose how the options are to be loaded automatically.</translation>
    </message>
    <message>
        <source>Frente de Loja</source>
        <translation>Point of Sale</translation>
    </message>
    <message>
        <source>Retaguarda de Loja</source>
        <translation>Store Back Office</translation>
    </message>
    <message>
        <source>Restaurante</source>
        <translation>Restaurant</translation>
    </message>
    <message>
        <source>Posto de Combustível</source>
        <translation>Fuel Station</translation>
    </message>
    <message>
        <source>Farmácia</source>
        <translation>Pharmacy</translation>
    </message>
    <message>
        <source>Supermercado</source>
        <translation>Supermarket</translation>
    </message>
    <message>
        <source>Autoatendimento</source>
        <translation>Self-Service</translation>
    </message>
    <message>
        <source>Pedidos e Entregas</source>
        <translation>Orders and Deliveries</translation>
    </message>
    <message>
        <source>Balança e Etiquetas</source>
        <translation>Scales and Labels</translation>
    </message>
    <message>
        <source>Item "%s" deve ser incluído primeiro no menu de um dos grupos de operadores deste operador.</source>
        <translation>Item "%s" must first be included in the menu of one of this operator's groups.</translation>
    </message>
    <message>
        <source>O controle de acesso ao sistema Pallas Suite será criado com base no controle de acesso ao sistemas que o compõe. Alterações realizadas na configuração de menu do sistema Pallas Suite não serão consideradas.\r\n\r\nDeseja continuar?</source>
        <translation>The access control of the Pallas Suite system will be built from the access control of the systems it is made of. Changes made to the menu configuration of the Pallas Suite system will not be taken into account.\r\n\r\nContinue?</translation>
    </message>
    <message>
        <source>Configurações de menu importadas com sucesso.</source>
        <translation>Menu configurations imported successfully.</translation>
    </message>
    <message>
        <source>Operador deve ser informado.</source>
        <translation>The operator must be given.</translation>
    </message>
    <message>
        <source>Grupo deve ser informado.</source>
        <translation>The group must be given.</translation>
    </message>
    <message>
        <source>Não existe configuração de menu para os dados informados.</source>
        <translation>There is no menu configuration for the data given.</translation>
    </message>
    <message>
        <source>Operador não cadastrado.</source>
        <translation>Operator not registered.</translation>
    </message>
    <message>
        <source>Grupo não cadastrado.</source>
        <translation>Group not registered.</translation>
    </message>
    <message>
        <source>Barra de Ferramentas</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Servidor indisponível</source>
        <translation>Server unavailable</translation>
    </message>
    <message>
        <source>Verifique se o servidor de aplicação está em funcionamento e tente novamente.</source>
        <translation>Check that the application server is running and try again.</translation>
    </message>
    <message>
        <source>Tentar novamente</source>
        <translation>Try again</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Operador: %1    Módulo: %2 - %3    Servidor: %4:%5</source>
        <translation>Operator: %1    Module: %2 - %3    Server: %4:%5</translation>
    </message>
    <message>
        <source>O menu do sistema %1 recebido do servidor é inválido.</source>
        <translation>The menu of system %1 received from the server is invalid.</translation>
    </message>
    <message>
        <source>Ad&amp;ministração</source>
        <translation>Ad&amp;ministration</translation>
    </message>
    <message>
        <source>&amp;Configuração de Menu...</source>
        <translation>&amp;Menu Configuration...</translation>
    </message>
    <message>
        <source>&amp;Recarregar Menus</source>
        <translation>&amp;Reload Menus</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Host da configuração de menus.</source>
        <translation>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Host of the menu configuration.</translation>
    </message>
    <message>
        <source>"%1" não está disponível nesta demonstração.</source>
        <translation>"%1" is not available in this demonstration.</translation>
    </message>
    <message>
        <source>&lt;div align=center&gt;&lt;h3&gt;%1&lt;/h3&gt;&lt;p&gt;Tela %2&lt;/p&gt;&lt;p style='color:#666'&gt;As telas dos outros módulos não fazem parte desta demonstração.&lt;/p&gt;&lt;/div&gt;</source>
        <translation>&lt;div align=center&gt;&lt;h3&gt;%1&lt;/h3&gt;&lt;p&gt;Screen %2&lt;/p&gt;&lt;p style='color:#666'&gt;The screens of the other modules are not part of this demonstration.&lt;/p&gt;&lt;/div&gt;</translation>
    </message>
    <message>
        <source>Configuração de Menu por Operador e Grupo</source>
        <translation>Menu Configuration by Operator and Group</translation>
    </message>
    <message>
        <source>Escolha o operador ou o grupo de operadores cujo menu será configurado.</source>
        <translation>Choose the operator or the operator group whose menu is to be configured.</translation>
    </message>
    <message>
        <source>Filtrar por código ou nome</source>
        <translation>Filter by code or name</translation>
    </message>
    <message>
        <source>&amp;Operadores</source>
        <translation>&amp;Operators</translation>
    </message>
    <message>
        <source>&amp;Grupos de Operadores</source>
        <translation>Operator &amp;Groups</translation>
    </message>
    <message>
        <source>&amp;Atualizar</source>
        <translation>&amp;Refresh</translation>
    </message>
    <message>
        <source>&amp;Configurar Menu...</source>
        <translation>&amp;Configure Menu...</translation>
    </message>
    <message>
        <source>ao buscar os operadores e os grupos</source>
        <translation>while fetching the operators and the groups</translation>
    </message>
    <message>
        <source>Pressione o atalho</source>
        <translation>Press the shortcut</translation>
    </message>
    <message>
        <source>Gerenciador</source>
        <translation>Manager</translation>
    </message>
    <message>
        <source>Desfazer</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Refazer</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Entrada do Operador</source>
        <translation>Operator Sign-in</translation>
    </message>
    <message>
        <source>Entrar</source>
        <translation>Sign in</translation>
    </message>
    <message>
        <source>&amp;Operador</source>
        <translation>&amp;Operator</translation>
    </message>
    <message>
        <source>&amp;Senha</source>
        <translation>&amp;Password</translation>
    </message>
    <message>
        <source>Informe o código do operador.</source>
        <translation>Enter the operator code.</translation>
    </message>
    <message>
        <source>Informe a senha.</source>
        <translation>Enter the password.</translation>
    </message>
    <message>
        <source>A sessão terminou. Informe a senha para continuar.</source>
        <translation>The session has ended. Enter the password to continue.</translation>
    </message>
    <message>
        <source>ao entrar</source>
        <translation>while signing in</translation>
    </message>
    <message>
        <source>Operador ou senha inválidos.</source>
        <translation>Invalid operator or password.</translation>
    </message>
    <message>
        <source>Muitas tentativas de entrada sem sucesso. Tente de novo em %1 segundos.</source>
        <translation>Too many failed sign-in attempts. Try again in %1 seconds.</translation>
    </message>
    <message>
        <source>Acesso negado: a sessão terminou ou expirou; entre de novo</source>
        <translation>Access denied: the session has ended or expired; sign in again</translation>
    </message>
    <message>
        <source>&amp;Alterar</source>
        <translation>&amp;Change</translation>
    </message>
    <message>
        <source>Senha &amp;atual</source>
        <translation>C&amp;urrent password</translation>
    </message>
    <message>
        <source>&amp;Nova senha</source>
        <translation>&amp;New password</translation>
    </message>
    <message>
        <source>&amp;Repita a nova senha</source>
        <translation>&amp;Repeat the new password</translation>
    </message>
    <message>
        <source>Informe a senha atual.</source>
        <translation>Enter the current password.</translation>
    </message>
    <message>
        <source>Informe a nova senha.</source>
        <translation>Enter the new password.</translation>
    </message>
    <message>
        <source>A nova senha e a repetição não conferem.</source>
        <translation>The new password and its repetition do not match.</translation>
    </message>
    <message>
        <source>A nova senha deve ser diferente da atual.</source>
        <translation>The new password must differ from the current one.</translation>
    </message>
    <message>
        <source>ao alterar a senha</source>
        <translation>while changing the password</translation>
    </message>
    <message>
        <source>Senha alterada.</source>
        <translation>Password changed.</translation>
    </message>
    <message>
        <source>A senha atual não confere.</source>
        <translation>The current password is not correct.</translation>
    </message>
    <message>
        <source>A nova senha não pode ser vazia.</source>
        <translation>The new password cannot be empty.</translation>
    </message>
    <message>
        <source>A nova senha é longa demais (no máximo %1 caracteres).</source>
        <translation>The new password is too long (at most %1 characters).</translation>
    </message>
    <message>
        <source>Histórico da Configuração</source>
        <translation>Configuration History</translation>
    </message>
    <message>
        <source>Histórico da Configuração de Menu</source>
        <translation>Menu Configuration History</translation>
    </message>
    <message>
        <source>Carregar a Revisão</source>
        <translation>Load the Revision</translation>
    </message>
    <message>
        <source>Recarregar a configuração gravada</source>
        <translation>Reload the stored configuration</translation>
    </message>
    <message>
        <source>Carregar a revisão %1</source>
        <translation>Load revision %1</translation>
    </message>
    <message>
        <source>ao carregar a configuração gravada</source>
        <translation>while loading the stored configuration</translation>
    </message>
    <message>
        <source>ao buscar o histórico da configuração</source>
        <translation>while fetching the configuration history</translation>
    </message>
    <message>
        <source>ao carregar uma revisão da configuração</source>
        <translation>while loading a revision of the configuration</translation>
    </message>
    <message>
        <source>Outro administrador gravou esta configuração depois que ela foi carregada aqui:\r\n%s\r\n\r\nO que deseja fazer?</source>
        <translation>Another administrator stored this configuration after it was loaded here:\r\n%s\r\n\r\nWhat do you want to do?</translation>
    </message>
    <message>
        <source>&amp;Recarregar a gravada</source>
        <translation>&amp;Reload the stored one</translation>
    </message>
    <message>
        <source>&amp;Gravar a minha por cima</source>
        <translation>&amp;Store mine over it</translation>
    </message>
    <message>
        <source>&amp;Comparar</source>
        <translation>&amp;Compare</translation>
    </message>
    <message>
        <source>Não há revisões guardadas desta configuração.</source>
        <translation>No revisions of this configuration are kept.</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Revisão</source>
        <translation>Revision</translation>
    </message>
    <message>
        <source>Gravada em</source>
        <translation>Stored at</translation>
    </message>
    <message>
        <source>Gravada por</source>
        <translation>Stored by</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Alterações</source>
        <translation>Changes</translation>
    </message>
    <message>
        <source>%1 incluído(s)</source>
        <translation>%1 added</translation>
    </message>
    <message>
        <source>%1 excluído(s)</source>
        <translation>%1 removed</translation>
    </message>
    <message>
        <source>%1 movido(s)</source>
        <translation>%1 moved</translation>
    </message>
    <message>
        <source>%1 alterado(s)</source>
        <translation>%1 changed</translation>
    </message>
    <message>
        <source>%1 habilitado(s)</source>
        <translation>%1 enabled</translation>
    </message>
    <message>
        <source>%1 desabilitado(s)</source>
        <translation>%1 disabled</translation>
    </message>
    <message>
        <source>%1 na barra de ferramentas</source>
        <translation>%1 on the toolbar</translation>
    </message>
    <message>
        <source>sem alterações</source>
        <translation>no changes</translation>
    </message>
    <message>
        <source>(sem operador identificado)</source>
        <translation>(no signed-in operator)</translation>
    </message>
    <message>
        <source>&amp;Auditoria</source>
        <translation>&amp;Audit</translation>
    </message>
    <message>
        <source>Operador:</source>
        <translation>Operator:</translation>
    </message>
    <message>
        <source>Grupo:</source>
        <translation>Group:</translation>
    </message>
    <message>
        <source>Sistema:</source>
        <translation>System:</translation>
    </message>
    <message>
        <source>Gravada por:</source>
        <translation>Stored by:</translation>
    </message>
    <message>
        <source>Período de</source>
        <translation>Period from</translation>
    </message>
    <message>
        <source>até</source>
        <translation>to</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Exportar CSV...</source>
        <translation>&amp;Export CSV...</translation>
    </message>
    <message>
        <source>Exportar CSV...</source>
        <translation>Export CSV...</translation>
    </message>
    <message>
        <source>ao buscar a auditoria das configurações</source>
        <translation>while fetching the audit of the configurations</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1: %2</source>
        <translation>Could not write the file %1: %2</translation>
    </message>
    <message>
        <source>Aberta também por: %1</source>
        <translation>Also open by: %1</translation>
    </message>
    <message>
        <source>Comparar com…</source>
        <translation>Compare with…</translation>
    </message>
    <message>
        <source>Comparar a configuração com outra e adotar as diferenças</source>
        <translation>Compare the configuration with another one and adopt the differences</translation>
    </message>
    <message>
        <source>Comparar Configuração de Menu</source>
        <translation>Compare Menu Configuration</translation>
    </message>
    <message>
        <source>Adotar as Marcadas</source>
        <translation>Adopt the Checked</translation>
    </message>
    <message>
        <source>Leva para a configuração as diferenças marcadas, ou as selecionadas quando nenhuma está marcada</source>
        <translation>Takes the checked differences into the configuration, or the selected ones when none is checked</translation>
    </message>
    <message>
        <source>Adotar Todas</source>
        <translation>Adopt All</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Comparar com:</source>
        <translation>Compare with:</translation>
    </message>
    <message>
        <source>Menu padrão do sistema</source>
        <translation>System's default menu</translation>
    </message>
    <message>
        <source>Revisão anterior</source>
        <translation>Earlier revision</translation>
    </message>
    <message>
        <source>Comparar</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>Somente diferenças</source>
        <translation>Differences only</translation>
    </message>
    <message>
        <source>só na configuração em edição</source>
        <translation>only in the configuration being edited</translation>
    </message>
    <message>
        <source>só no menu comparado</source>
        <translation>only in the menu compared</translation>
    </message>
    <message>
        <source>em outro menu ou em outra ordem</source>
        <translation>under another menu or in another order</translation>
    </message>
    <message>
        <source>título, atalho, imagem, tipo, estado ou botão</source>
        <translation>caption, shortcut, image, kind, state or button</translation>
    </message>
    <message>
        <source>o menu padrão do sistema</source>
        <translation>the system's default menu</translation>
    </message>
    <message>
        <source>o operador %1</source>
        <translation>operator %1</translation>
    </message>
    <message>
        <source>o grupo %1</source>
        <translation>group %1</translation>
    </message>
    <message>
        <source>a revisão %1</source>
        <translation>revision %1</translation>
    </message>
    <message>
        <source>Escolha o menu com que comparar a configuração em edição.</source>
        <translation>Choose the menu to compare the configuration being edited with.</translation>
    </message>
    <message>
        <source>A configuração em edição é igual a %1.</source>
        <translation>The configuration being edited equals %1.</translation>
    </message>
    <message>
        <source>Configuração em edição × %1: %2 só aqui, %3 só na outra, %4 movidos, %5 alterados.</source>
        <translation>Configuration being edited × %1: %2 only here, %3 only in the other, %4 moved, %5 changed.</translation>
    </message>
    <message>
        <source>Adotar uma diferença de %1</source>
        <translation>Adopt one difference from %1</translation>
    </message>
    <message>
        <source>Adotar %1 diferenças de %2</source>
        <translation>Adopt %1 differences from %2</translation>
    </message>
    <message>
        <source>Adotar de %1 todos os itens "%2"</source>
        <translation>Adopt from %1 every item "%2"</translation>
    </message>
    <message>
        <source>Só aqui</source>
        <translation>Only here</translation>
    </message>
    <message>
        <source>Só na outra</source>
        <translation>Only in the other</translation>
    </message>
    <message>
        <source>Movido</source>
        <translation>Moved</translation>
    </message>
    <message>
        <source>Alterado</source>
        <translation>Changed</translation>
    </message>
    <message>
        <source>Igual</source>
        <translation>Same</translation>
    </message>
    <message>
        <source>topo</source>
        <translation>top level</translation>
    </message>
    <message>
        <source>de "%1" (%2) para "%3" (%4)</source>
        <translation>from "%1" (%2) to "%3" (%4)</translation>
    </message>
    <message>
        <source>nenhum</source>
        <translation>none</translation>
    </message>
    <message>
        <source>título</source>
        <translation>caption</translation>
    </message>
    <message>
        <source>atalho</source>
        <translation>shortcut</translation>
    </message>
    <message>
        <source>imagem</source>
        <translation>image</translation>
    </message>
    <message>
        <source>tipo</source>
        <translation>kind</translation>
    </message>
    <message>
        <source>desabilitado na outra</source>
        <translation>disabled in the other</translation>
    </message>
    <message>
        <source>habilitado na outra</source>
        <translation>enabled in the other</translation>
    </message>
    <message>
        <source>fixado no fim na outra</source>
        <translation>kept at the end in the other</translation>
    </message>
    <message>
        <source>grupo do menu</source>
        <translation>menu group</translation>
    </message>
    <message>
        <source>sem botão na outra</source>
        <translation>no button in the other</translation>
    </message>
    <message>
        <source>com botão na outra</source>
        <translation>a button in the other</translation>
    </message>
    <message>
        <source>botão em outra ordem</source>
        <translation>button in another order</translation>
    </message>
    <message>
        <source>Menu Efetivo do Operador</source>
        <translation>Operator's Effective Menu</translation>
    </message>
    <message>
        <source>Menu Efetivo - %1 - %2</source>
        <translation>Effective Menu - %1 - %2</translation>
    </message>
    <message>
        <source>O que o operador recebe hoje no menu do sistema, pela configuração gravada: as alterações ainda não gravadas não entram.</source>
        <translation>What the operator gets today in the system's menu, from the stored configuration: changes not yet saved are not included.</translation>
    </message>
    <message>
        <source>O que o operador recebe hoje no menu do sistema, e por quê.</source>
        <translation>What the operator gets today in the system's menu, and why.</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>Diferença</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>O que difere</source>
        <translation>What differs</translation>
    </message>
    <message>
        <source>Revisão %1 — %2, %3</source>
        <translation>Revision %1 — %2, %3</translation>
    </message>
    <message>
        <source>ao buscar a configuração a comparar</source>
        <translation>while fetching the configuration to compare</translation>
    </message>
    <message>
        <source>&amp;Divergências</source>
        <translation>&amp;Drift</translation>
    </message>
    <message>
        <source>&amp;Verificar</source>
        <translation>&amp;Check</translation>
    </message>
    <message>
        <source>&amp;Abrir no Editor...</source>
        <translation>&amp;Open in the Editor...</translation>
    </message>
    <message>
        <source>Configuração</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Faltam</source>
        <translation>Lacking</translation>
    </message>
    <message>
        <source>Sobram</source>
        <translation>Extra</translation>
    </message>
    <message>
        <source>Operador %1 — %2</source>
        <translation>Operator %1 — %2</translation>
    </message>
    <message>
        <source>Grupo %1 — %2</source>
        <translation>Group %1 — %2</translation>
    </message>
    <message>
        <source>falta: a tela está no menu padrão</source>
        <translation>lacking: the screen is in the default menu</translation>
    </message>
    <message>
        <source>sobra: a tela não está mais no menu padrão</source>
        <translation>extra: the screen is no longer in the default menu</translation>
    </message>
    <message>
        <source>Todas as configurações de %1 têm as telas do menu padrão, e só elas.</source>
        <translation>Every configuration of %1 holds the default menu's screens, and only them.</translation>
    </message>
    <message>
        <source>%1 configurações de %2 divergem do menu padrão: %3 sem telas dele, %4 com telas que ele não tem mais.</source>
        <translation>%1 configurations of %2 drift from the default menu: %3 lack its screens, %4 hold screens it no longer has.</translation>
    </message>
    <message>
        <source>Escolha um sistema e verifique quais configurações divergem do menu padrão dele.</source>
        <translation>Choose a system and check which configurations drift from its default menu.</translation>
    </message>
    <message>
        <source>ao verificar as divergências do menu padrão</source>
        <translation>while checking the drift from the default menu</translation>
    </message>
    <message>
        <source>ao buscar os sistemas</source>
        <translation>while fetching the systems</translation>
    </message>
    <message>
        <source>O sistema %1 não tem menu padrão.</source>
        <translation>System %1 has no default menu.</translation>
    </message>
    <message>
        <source>Tela</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>Razão</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>O operador não recebe nenhum item deste sistema.</source>
        <translation>The operator gets no item of this system.</translation>
    </message>
    <message>
        <source>Configuração própria</source>
        <translation>Own configuration</translation>
    </message>
    <message>
        <source>Concedido por grupo</source>
        <translation>Granted by a group</translation>
    </message>
    <message>
        <source>Menu padrão limitado aos grupos</source>
        <translation>Default menu limited to the groups</translation>
    </message>
    <message>
        <source>Item de comando</source>
        <translation>Command item</translation>
    </message>
    <message>
        <source>Oculto (fora do menu)</source>
        <translation>Hidden (not in the menu)</translation>
    </message>
    <message>
        <source>configuração própria</source>
        <translation>own configuration</translation>
    </message>
    <message>
        <source>concedido por grupo</source>
        <translation>granted by a group</translation>
    </message>
    <message>
        <source>concedido por: %1</source>
        <translation>granted by: %1</translation>
    </message>
    <message>
        <source>menu padrão limitado aos grupos</source>
        <translation>default menu limited to the groups</translation>
    </message>
    <message>
        <source>menu padrão limitado aos grupos: %1</source>
        <translation>default menu limited to the groups: %1</translation>
    </message>
    <message>
        <source>item de comando mantido</source>
        <translation>command item kept</translation>
    </message>
    <message>
        <source>oculto: desabilitado na configuração</source>
        <translation>hidden: disabled in the configuration</translation>
    </message>
    <message>
        <source>oculto: dentro de um item desabilitado</source>
        <translation>hidden: inside a disabled item</translation>
    </message>
    <message>
        <source>oculto: nenhum item visível dentro</source>
        <translation>hidden: no visible item inside</translation>
    </message>
    <message>
        <source>ao buscar o menu efetivo</source>
        <translation>while fetching the effective menu</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>menucfg</name>
    <message>
        <source>Configuração de Menu</source>
        <translation>Configuración de Menú</translation>
    </message>
    <message>
        <source>Operador</source>
        <translation>Operador</translation>
    </message>
    <message>
        <source>Grupo</source>
        <translation>Grupo</translation>
    </message>
    <message>
        <source>Grupo de Operadores</source>
        <translation>Grupo de Operadores</translation>
    </message>
    <message>
        <source>Sistema</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Legenda:</source>
        <translation>Leyenda:</translation>
    </message>
    <message>
        <source>Pesquisar (Ctrl+F)</source>
        <translation>Buscar (Ctrl+F)</translation>
    </message>
    <message>
        <source>Procura no título, no código da tela e no atalho, sem distinguir acentos nem maiúsculas</source>
        <translation>Busca en el título, el código de pantalla y el atajo, sin distinguir acentos ni mayúsculas</translation>
    </message>
    <message>
        <source>Ocultar os demais</source>
        <translation>Ocultar los demás</translation>
    </message>
    <message>
        <source>Oculta os itens que não atendem à pesquisa, em vez de esmaecê-los</source>
        <translation>Oculta los ítems que no coinciden con la búsqueda, en lugar de atenuarlos</translation>
    </message>
    <message>
        <source>nenhum item</source>
        <translation>ningún ítem</translation>
    </message>
    <message>
        <source>%1 de %2</source>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>%1 itens</source>
        <translation>%1 ítems</translation>
    </message>
    <message>
        <source>%1 e 1 subitem</source>
        <translation>%1 y 1 subítem</translation>
    </message>
    <message>
        <source>%1 e %2 subitens</source>
        <translation>%1 y %2 subítems</translation>
    </message>
    <message>
        <source>Habilitar %1</source>
        <translation>Habilitar %1</translation>
    </message>
    <message>
        <source>Desabilitar %1</source>
        <translation>Deshabilitar %1</translation>
    </message>
    <message>
        <source>Incluir %1</source>
        <translation>Incluir %1</translation>
    </message>
    <message>
        <source>Alterar %1</source>
        <translation>Modificar %1</translation>
    </message>
    <message>
        <source>Mover %1</source>
        <translation>Mover %1</translation>
    </message>
    <message>
        <source>Incluir %1 do menu padrão</source>
        <translation>Incluir %1 del menú estándar</translation>
    </message>
    <message>
        <source>Excluir %1</source>
        <translation>Eliminar %1</translation>
    </message>
    <message>
        <source>um separador</source>
        <translation>un separador</translation>
    </message>
    <message>
        <source>o botão %1</source>
        <translation>el botón %1</translation>
    </message>
    <message>
        <source>Adicionar %1</source>
        <translation>Agregar %1</translation>
    </message>
    <message>
        <source>Remover %1</source>
        <translation>Quitar %1</translation>
    </message>
    <message>
        <source>Editar a barra de botões</source>
        <translation>Editar la barra de botones</translation>
    </message>
    <message>
        <source>Limpar o menu</source>
        <translation>Limpiar el menú</translation>
    </message>
    <message>
        <source>Carregar as opções habilitadas</source>
        <translation>Cargar las opciones habilitadas</translation>
    </message>
    <message>
        <source>Carregar as opções desabilitadas</source>
        <translation>Cargar las opciones deshabilitadas</translation>
    </message>
    <message>
        <source>Habilitar a tela '%1'</source>
        <translation>Habilitar la pantalla '%1'</translation>
    </message>
    <message>
        <source>Importar uma configuração</source>
        <translation>Importar una configuración</translation>
    </message>
    <message>
        <source>Importar o controle de acesso do produto composto</source>
        <translation>Importar el control de acceso del producto compuesto</translation>
    </message>
    <message>
        <source>Habilitado</source>
        <translation>Habilitado</translation>
    </message>
    <message>
        <source>Desabilitado</source>
        <translation>Deshabilitado</translation>
    </message>
    <message>
        <source>Habilitado por Grupo</source>
        <translation>Habilitado por Grupo</translation>
    </message>
    <message>
        <source>Incluir Item</source>
        <translation>Incluir Ítem</translation>
    </message>
    <message>
        <source>Alterar Item</source>
        <translation>Modificar Ítem</translation>
    </message>
    <message>
        <source>Excluir Item</source>
        <translation>Eliminar Ítem</translation>
    </message>
    <message>
        <source>Carregar Menu Padrão</source>
        <translation>Cargar Menú Estándar</translation>
    </message>
    <message>
        <source>Importar Configuração de Menus</source>
        <translation>Importar Configuración de Menús</translation>
    </message>
    <message>
        <source>Salvar Alterações no Servidor</source>
        <translation>Guardar Cambios en el Servidor</translation>
    </message>
    <message>
        <source>Limpar Configuração do Menu</source>
        <translation>Limpiar Configuración del Menú</translation>
    </message>
    <message>
        <source>Importar configurações de menu - Pallas Suite</source>
        <translation>Importar configuraciones de menú - Pallas Suite</translation>
    </message>
    <message>
        <source>Ocultar/Mostrar Menu Padrão</source>
        <translation>Ocultar/Mostrar Menú Estándar</translation>
    </message>
    <message>
        <source>Tipo do Menu</source>
        <translation>Tipo de Menú</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Código da Tela</source>
        <translation>Código de la Pantalla</translation>
    </message>
    <message>
        <source>Atalho</source>
        <translation>Atajo</translation>
    </message>
    <message>
        <source>Imagem</source>
        <translation>Imagen</translation>
    </message>
    <message>
        <source>Fixar no fim do menu</source>
        <translation>Fijar al final del menú</translation>
    </message>
    <message>
        <source>Criar como filho de:</source>
        <translation>Crear como hijo de:</translation>
    </message>
    <message>
        <source>Pesquisar Imagem</source>
        <translation>Buscar Imagen</translation>
    </message>
    <message>
        <source>Remover Imagem</source>
        <translation>Quitar Imagen</translation>
    </message>
    <message>
        <source>Confirmar</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Inclusão</source>
        <translation>Inclusión</translation>
    </message>
    <message>
        <source>Alteração</source>
        <translation>Modificación</translation>
    </message>
    <message>
        <source>Exclusão</source>
        <translation>Eliminación</translation>
    </message>
    <message>
        <source>Opções &amp;habilitadas</source>
        <translation>Opciones &amp;habilitadas</translation>
    </message>
    <message>
        <source>Opções &amp;desabilitadas</source>
        <translation>Opciones &amp;deshabilitadas</translation>
    </message>
    <message>
        <source>Habilitar &amp;tela</source>
        <translation>Habilitar &amp;pantalla</translation>
    </message>
    <message>
        <source>Modificado</source>
        <translation>Modificado</translation>
    </message>
    <message>
        <source>Importar Configuração de Menu</source>
        <translation>Importar Configuración de Menú</translation>
    </message>
    <message>
        <source>Importar Configuração de</source>
        <translation>Importar Configuración de</translation>
    </message>
    <message>
        <source>Pesquisar</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Não há operador cadastrado.</source>
        <translation>No hay operador registrado.</translation>
    </message>
    <message>
        <source>Não há grupo cadastrado.</source>
        <translation>No hay grupo registrado.</translation>
    </message>
    <message>
        <source>&amp;Confirmar</source>
        <translation>&amp;Confirmar</translation>
    </message>
    <message>
        <source>C&amp;ancelar</source>
        <translation>C&amp;ancelar</translation>
    </message>
    <message>
        <source>Selecionar Imagem</source>
        <translation>Seleccionar Imagen</translation>
    </message>
    <message>
        <source>Menu Configurado</source>
        <translation>Menú Configurado</translation>
    </message>
    <message>
        <source>Menu Padrão do Sistema</source>
        <translation>Menú Estándar del Sistema</translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Atención</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmación</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Sim</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>Não</source>
        <translation>No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>O servidor informou um erro sem descrição.</source>
        <translation>El servidor informó un error sin descripción.</translation>
    </message>
    <message>
        <source>Resposta inesperada do servidor: era esperado um conjunto de dados.</source>
        <translation>Respuesta inesperada del servidor: se esperaba un conjunto de datos.</translation>
    </message>
    <message>
        <source>Aguardando resposta do servidor...</source>
        <translation>Esperando la respuesta del servidor...</translation>
    </message>
    <message>
        <source>Processando...</source>
        <translation>Procesando...</translation>
    </message>
    <message>
        <source>Aguarde...</source>
        <translation>Espere...</translation>
    </message>
    <message>
        <source>Nenhum registro encontrado.</source>
        <translation>No se encontró ningún registro.</translation>
    </message>
    <message>
        <source>A espera pelo servidor foi cancelada %1.</source>
        <translation>Se canceló la espera del servidor %1.</translation>
    </message>
    <message>
        <source>A conexão com o servidor foi encerrada %1.</source>
        <translation>La conexión con el servidor se cerró %1.</translation>
    </message>
    <message>
        <source>O servidor não respondeu %1.</source>
        <translation>El servidor no respondió %1.</translation>
    </message>
    <message>
        <source>Não foi possível conectar ao servidor de aplicação %1.</source>
        <translation>No fue posible conectarse al servidor de aplicaciones %1.</translation>
    </message>
    <message>
        <source>Outra operação ainda aguarda o servidor %1.</source>
        <translation>Otra operación todavía espera al servidor %1.</translation>
    </message>
    <message>
        <source>O servidor recusou o pedido %1.</source>
        <translation>El servidor rechazó la solicitud %1.</translation>
    </message>
    <message>
        <source>O servidor deu uma resposta inválida %1.</source>
        <translation>El servidor dio una respuesta no válida %1.</translation>
    </message>
    <message>
        <source>Servidor: %1.</source>
        <translation>Servidor: %1.</translation>
    </message>
    <message>
        <source>ao buscar a lista de sistemas</source>
        <translation>al buscar la lista de sistemas</translation>
    </message>
    <message>
        <source>ao carregar o menu do sistema %1</source>
        <translation>al cargar el menú del sistema %1</translation>
    </message>
    <message>
        <source>ao gravar a configuração do menu do sistema %1</source>
        <translation>al grabar la configuración del menú del sistema %1</translation>
    </message>
    <message>
        <source>ao buscar os menus do grupo %1</source>
        <translation>al buscar los menús del grupo %1</translation>
    </message>
    <message>
        <source>ao procurar o operador ou o grupo</source>
        <translation>al buscar el operador o el grupo</translation>
    </message>
    <message>
        <source>ao carregar a configuração de menu a importar</source>
        <translation>al cargar la configuración de menú a importar</translation>
    </message>
    <message>
        <source>ao iniciar</source>
        <translation>al iniciar</translation>
    </message>
    <message>
        <source>Escolha o sistema</source>
        <translation>Elija el sistema</translation>
    </message>
    <message>
        <source>Bitmaps (*.bmp)</source>
        <translation>Mapas de bits (*.bmp)</translation>
    </message>
    <message>
        <source>não usado na configuração</source>
        <translation>no usado en la configuración</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Separador</source>
        <translation>Separador</translation>
    </message>
    <message>
        <source>Calculadora</source>
        <translation>Calculadora</translation>
    </message>
    <message>
        <source>Trocar Operador</source>
        <translation>Cambiar Operador</translation>
    </message>
    <message>
        <source>Alterar Senha</source>
        <translation>Cambiar Contraseña</translation>
    </message>
    <message>
        <source>Organizar Janelas em Cascata</source>
        <translation>Organizar Ventanas en Cascada</translation>
    </message>
    <message>
        <source>Organizar Janelas Lado a Lado</source>
        <translation>Organizar Ventanas en Mosaico</translation>
    </message>
    <message>
        <source>Organizar Ícones</source>
        <translation>Organizar Iconos</translation>
    </message>
    <message>
        <source>Exibir Barra de Ferramentas</source>
        <translation>Mostrar Barra de Herramientas</translation>
    </message>
    <message>
        <source>Exibir Barra de Status</source>
        <translation>Mostrar Barra de Estado</translation>
    </message>
    <message>
        <source>Conteúdo da Ajuda</source>
        <translation>Contenido de la Ayuda</translation>
    </message>
    <message>
        <source>Localizar Tópico da Ajuda</source>
        <translation>Buscar Tema de Ayuda</translation>
    </message>
    <message>
        <source>Como Utilizar a Ajuda</source>
        <translation>Cómo Usar la Ayuda</translation>
    </message>
    <message>
        <source>Sobre</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Janelas</source>
        <translation>Ventanas</translation>
    </message>
    <message>
        <source>Menu Criado pelo Usuário</source>
        <translation>Menú Creado por el Usuario</translation>
    </message>
    <message>
        <source>Confirma o carregamento do menu padrão e do menu configurado para o %s?</source>
        <translation>¿Confirma la carga del menú estándar y del menú configurado para el %s?</translation>
    </message>
    <message>
        <source>Arquivo de configuração do menu não encontrado. (%s)</source>
        <translation>Archivo de configuración del menú no encontrado. (%s)</translation>
    </message>
    <message>
        <source>Não foi possível carregar configuração do menu.\r\n</source>
        <translation>No fue posible cargar la configuración del menú.\r\n</translation>
    </message>
    <message>
        <source>Deseja aplicar essa alteração para todos os sub-itens?</source>
        <translation>¿Desea aplicar este cambio a todos los subelementos?</translation>
    </message>
    <message>
        <source>Cancela inclusão/alteração de dados?</source>
        <translation>¿Cancela la inclusión/modificación de datos?</translation>
    </message>
    <message>
        <source>Descrição do item deve ser informada.</source>
        <translation>Debe informarse la descripción del elemento.</translation>
    </message>
    <message>
        <source>Confirma exclusão?</source>
        <translation>¿Confirma la eliminación?</translation>
    </message>
    <message>
        <source>A configuração do menu foi modificada. Deseja salvar as alterações antes de sair?</source>
        <translation>La configuración del menú fue modificada. ¿Desea guardar los cambios antes de salir?</translation>
    </message>
    <message>
        <source>Atualizando os dados no servidor...</source>
        <translation>Actualizando los datos en el servidor...</translation>
    </message>
    <message>
        <source>Confirma limpeza da configuração dos menus para o %s?</source>
        <translation>¿Confirma la limpieza de la configuración de los menús para el %s?</translation>
    </message>
    <message>
        <source>A configuração do menu foi modificada. Deseja salvar as alterações antes de mudar o sistema?</source>
        <translation>La configuración del menú fue modificada. ¿Desea guardar los cambios antes de cambiar de sistema?</translation>
    </message>
    <message>
        <source>&amp;Habilitadas</source>
        <translation>&amp;Habilitadas</translation>
    </message>
    <message>
        <source>&amp;Desabilitadas</source>
        <translation>&amp;Deshabilitadas</translation>
    </message>
    <message>
        <source>Escolha como as opções devem ser carregadas automaticamente.</source>
        <translation>Elija cómo deben cargarse automáticamente las opciones.</translation>
    </message>
    <message>
        <source>Frente de Loja</source>
        <translation>Punto de Venta</translation>
    </message>
    <message>
        <source>Retaguarda de Loja</source>
        <translation>Trastienda</translation>
    </message>
    <message>
        <source>Restaurante</source>
        <translation>Restaurante</translation>
    </message>
    <message>
        <source>Posto de Combustível</source>
        <translation>Estación de Servicio</translation>
    </message>
    <message>
        <source>Farmácia</source>
        <translation>Farmacia</translation>
    </message>
    <message>
        <source>Supermercado</source>
        <translation>Supermercado</translation>
    </message>
    <message>
        <source>Autoatendimento</source>
        <translation>Autoservicio</translation>
    </message>
    <message>
        <source>Pedidos e Entregas</source>
        <translation>Pedidos y Entregas</translation>
    </message>
    <message>
        <source>Balança e Etiquetas</source>
        <translation>Balanza y Etiquetas</translation>
    </message>
    <message>
        <source>Item "%s" deve ser incluído primeiro no menu de um dos grupos de operadores deste operador.</source>
        <translation>El elemento "%s" debe incluirse primero en el menú de uno de los grupos de operadores de este operador.</translation>
    </message>
    <message>
        <source>O controle de acesso ao sistema Pallas Suite será criado com base no controle de acesso ao sistemas que o compõe. Alterações realizadas na configuração de menu do sistema Pallas Suite não serão consideradas.\r\n\r\nDeseja continuar?</source>
        <translation>El control de acceso al sistema Pallas Suite se creará a partir del control de acceso a los sistemas que lo componen. Los cambios realizados en la configuración de menú del sistema Pallas Suite no se considerarán.\r\n\r\n¿Desea continuar?</translation>
    </message>
    <message>
        <source>Configurações de menu importadas com sucesso.</source>
        <translation>Configuraciones de menú importadas con éxito.</translation>
    </message>
    <message>
        <source>Operador deve ser informado.</source>
        <translation>Debe informarse el operador.</translation>
    </message>
    <message>
        <source>Grupo deve ser informado.</source>
        <translation>Debe informarse el grupo.</translation>
    </message>
    <message>
        <source>Não existe configuração de menu para os dados informados.</source>
        <translation>No existe configuración de menú para los datos informados.</translation>
    </message>
    <message>
        <source>Operador não cadastrado.</source>
        <translation>Operador no registrado.</translation>
    </message>
    <message>
        <source>Grupo não cadastrado.</source>
        <translation>Grupo no registrado.</translation>
    </message>
    <message>
        <source>Barra de Ferramentas</source>
        <translation>Barra de Herramientas</translation>
    </message>
    <message>
        <source>Servidor indisponível</source>
        <translation>Servidor no disponible</translation>
    </message>
    <message>
        <source>Verifique se o servidor de aplicação está em funcionamento e tente novamente.</source>
        <translation>Verifique que el servidor de aplicaciones esté en funcionamiento e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Tentar novamente</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Operador: %1    Módulo: %2 - %3    Servidor: %4:%5</source>
        <translation>Operador: %1    Módulo: %2 - %3    Servidor: %4:%5</translation>
    </message>
    <message>
        <source>O menu do sistema %1 recebido do servidor é inválido.</source>
        <translation>El menú del sistema %1 recibido del servidor no es válido.</translation>
    </message>
    <message>
        <source>Ad&amp;ministração</source>
        <translation>Ad&amp;ministración</translation>
    </message>
    <message>
        <source>&amp;Configuração de Menu...</source>
        <translation>&amp;Configuración de Menú...</translation>
    </message>
    <message>
        <source>&amp;Recarregar Menus</source>
        <translation>&amp;Recargar Menús</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Host da configuração de menus.</source>
        <translation>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Anfitrión de la configuración de menús.</translation>
    </message>
    <message>
        <source>"%1" não está disponível nesta demonstração.</source>
        <translation>"%1" no está disponible en esta demostración.</translation>
    </message>
    <message>
        <source>&lt;div align=center&gt;&lt;h3&gt;%1&lt;/h3&gt;&lt;p&gt;Tela %2&lt;/p&gt;&lt;p style='color:#666'&gt;As telas dos outros módulos não fazem parte desta demonstração.&lt;/p&gt;&lt;/div&gt;</source>
        <translation>&lt;div align=center&gt;&lt;h3&gt;%1&lt;/h3&gt;&lt;p&gt;Pantalla %2&lt;/p&gt;&lt;p style='color:#666'&gt;Las pantallas de los otros módulos no forman parte de esta demostración.&lt;/p&gt;&lt;/div&gt;</translation>
    </message>
    <message>
        <source>Configuração de Menu por Operador e Grupo</source>
        <translation>Configuración de Menú por Operador y Grupo</translation>
    </message>
    <message>
        <source>Escolha o operador ou o grupo de operadores cujo menu será configurado.</source>
        <translation>Elija el operador o el grupo de operadores cuyo menú se configurará.</translation>
    </message>
    <message>
        <source>Filtrar por código ou nome</source>
        <translation>Filtrar por código o nombre</translation>
    </message>
    <message>
        <source>&amp;Operadores</source>
        <translation>&amp;Operadores</translation>
    </message>
    <message>
        <source>&amp;Grupos de Operadores</source>
        <translation>&amp;Grupos de Operadores</translation>
    </message>
    <message>
        <source>&amp;Atualizar</source>
        <translation>&amp;Actualizar</translation>
    </message>
    <message>
        <source>&amp;Configurar Menu...</source>
        <translation>&amp;Configurar Menú...</translation>
    </message>
    <message>
        <source>ao buscar os operadores e os grupos</source>
        <translation>al buscar los operadores y los grupos</translation>
    </message>
    <message>
        <source>Pressione o atalho</source>
        <translation>Pulse el atajo</translation>
    </message>
    <message>
        <source>Gerenciador</source>
        <translation>Administrador</translation>
    </message>
    <message>
        <source>Desfazer</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Refazer</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>Entrada do Operador</source>
        <translation>Entrada del Operador</translation>
    </message>
    <message>
        <source>Entrar</source>
        <translation>Entrar</translation>
    </message>
    <message>
        <source>&amp;Operador</source>
        <translation>&amp;Operador</translation>
    </message>
    <message>
        <source>&amp;Senha</source>
        <translation>&amp;Contraseña</translation>
    </message>
    <message>
        <source>Informe o código do operador.</source>
        <translation>Informe el código del operador.</translation>
    </message>
    <message>
        <source>Informe a senha.</source>
        <translation>Informe la contraseña.</translation>
    </message>
    <message>
        <source>A sessão terminou. Informe a senha para continuar.</source>
        <translation>La sesión terminó. Informe la contraseña para continuar.</translation>
    </message>
    <message>
        <source>ao entrar</source>
        <translation>al entrar</translation>
    </message>
    <message>
        <source>Operador ou senha inválidos.</source>
        <translation>Operador o contraseña inválidos.</translation>
    </message>
    <message>
        <source>Muitas tentativas de entrada sem sucesso. Tente de novo em %1 segundos.</source>
        <translation>Demasiados intentos de entrada sin éxito. Intente de nuevo en %1 segundos.</translation>
    </message>
    <message>
        <source>Acesso negado: a sessão terminou ou expirou; entre de novo</source>
        <translation>Acceso denegado: la sesión terminó o expiró; entre de nuevo</translation>
    </message>
    <message>
        <source>&amp;Alterar</source>
        <translation>&amp;Cambiar</translation>
    </message>
    <message>
        <source>Senha &amp;atual</source>
        <translation>Contraseña &amp;actual</translation>
    </message>
    <message>
        <source>&amp;Nova senha</source>
        <translation>&amp;Nueva contraseña</translation>
    </message>
    <message>
        <source>&amp;Repita a nova senha</source>
        <translation>&amp;Repita la nueva contraseña</translation>
    </message>
    <message>
        <source>Informe a senha atual.</source>
        <translation>Informe la contraseña actual.</translation>
    </message>
    <message>
        <source>Informe a nova senha.</source>
        <translation>Informe la nueva contraseña.</translation>
    </message>
    <message>
        <source>A nova senha e a repetição não conferem.</source>
        <translation>La nueva contraseña y su repetición no coinciden.</translation>
    </message>
    <message>
        <source>A nova senha deve ser diferente da atual.</source>
        <translation>La nueva contraseña debe ser distinta de la actual.</translation>
    </message>
    <message>
        <source>ao alterar a senha</source>
        <translation>al cambiar la contraseña</translation>
    </message>
    <message>
        <source>Senha alterada.</source>
        <translation>Contraseña cambiada.</translation>
    </message>
    <message>
        <source>A senha atual não confere.</source>
        <translation>La contraseña actual no es correcta.</translation>
    </message>
    <message>
        <source>A nova senha não pode ser vazia.</source>
        <translation>La nueva contraseña no puede estar vacía.</translation>
    </message>
    <message>
        <source>A nova senha é longa demais (no máximo %1 caracteres).</source>
        <translation>La nueva contraseña es demasiado larga (como máximo %1 caracteres).</translation>
    </message>
    <message>
        <source>Histórico da Configuração</source>
        <translation>Historial de la Configuración</translation>
    </message>
    <message>
        <source>Histórico da Configuração de Menu</source>
        <translation>Historial de la Configuración de Menú</translation>
    </message>
    <message>
        <source>Carregar a Revisão</source>
        <translation>Cargar la Revisión</translation>
    </message>
    <message>
        <source>Recarregar a configuração gravada</source>
        <translation>Recargar la configuración guardada</translation>
    </message>
    <message>
        <source>Carregar a revisão %1</source>
        <translation>Cargar la revisión %1</translation>
    </message>
    <message>
        <source>ao carregar a configuração gravada</source>
        <translation>al cargar la configuración guardada</translation>
    </message>
    <message>
        <source>ao buscar o histórico da configuração</source>
        <translation>al buscar el historial de la configuración</translation>
    </message>
    <message>
        <source>ao carregar uma revisão da configuração</source>
        <translation>al cargar una revisión de la configuración</translation>
    </message>
    <message>
        <source>Outro administrador gravou esta configuração depois que ela foi carregada aqui:\r\n%s\r\n\r\nO que deseja fazer?</source>
        <translation>Otro administrador guardó esta configuración después de que se cargara aquí:\r\n%s\r\n\r\n¿Qué desea hacer?</translation>
    </message>
    <message>
        <source>&amp;Recarregar a gravada</source>
        <translation>&amp;Recargar la guardada</translation>
    </message>
    <message>
        <source>&amp;Gravar a minha por cima</source>
        <translation>&amp;Guardar la mía encima</translation>
    </message>
    <message>
        <source>&amp;Comparar</source>
        <translation>&amp;Comparar</translation>
    </message>
    <message>
        <source>Não há revisões guardadas desta configuração.</source>
        <translation>No hay revisiones guardadas de esta configuración.</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Revisão</source>
        <translation>Revisión</translation>
    </message>
    <message>
        <source>Gravada em</source>
        <translation>Guardada el</translation>
    </message>
    <message>
        <source>Gravada por</source>
        <translation>Guardada por</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>Alterações</source>
        <translation>Cambios</translation>
    </message>
    <message>
        <source>%1 incluído(s)</source>
        <translation>%1 incluido(s)</translation>
    </message>
    <message>
        <source>%1 excluído(s)</source>
        <translation>%1 eliminado(s)</translation>
    </message>
    <message>
        <source>%1 movido(s)</source>
        <translation>%1 movido(s)</translation>
    </message>
    <message>
        <source>%1 alterado(s)</source>
        <translation>%1 modificado(s)</translation>
    </message>
    <message>
        <source>%1 habilitado(s)</source>
        <translation>%1 habilitado(s)</translation>
    </message>
    <message>
        <source>%1 desabilitado(s)</source>
        <translation>%1 deshabilitado(s)</translation>
    </message>
    <message>
        <source>%1 na barra de ferramentas</source>
        <translation>%1 en la barra de herramientas</translation>
    </message>
    <message>
        <source>sem alterações</source>
        <translation>sin cambios</translation>
    </message>
    <message>
        <source>(sem operador identificado)</source>
        <translation>(sin operador identificado)</translation>
    </message>
    <message>
        <source>&amp;Auditoria</source>
        <translation>&amp;Auditoría</translation>
    </message>
    <message>
        <source>Operador:</source>
        <translation>Operador:</translation>
    </message>
    <message>
        <source>Grupo:</source>
        <translation>Grupo:</translation>
    </message>
    <message>
        <source>Sistema:</source>
        <translation>Sistema:</translation>
    </message>
    <message>
        <source>Gravada por:</source>
        <translation>Guardada por:</translation>
    </message>
    <message>
        <source>Período de</source>
        <translation>Período del</translation>
    </message>
    <message>
        <source>até</source>
        <translation>al</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>&amp;Exportar CSV...</source>
        <translation>&amp;Exportar CSV...</translation>
    </message>
    <message>
        <source>Exportar CSV...</source>
        <translation>Exportar CSV...</translation>
    </message>
    <message>
        <source>ao buscar a auditoria das configurações</source>
        <translation>al buscar la auditoría de las configuraciones</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1: %2</source>
        <translation>No se pudo guardar el archivo %1: %2</translation>
    </message>
    <message>
        <source>Aberta também por: %1</source>
        <translation>Abierta también por: %1</translation>
    </message>
    <message>
        <source>Comparar com…</source>
        <translation>Comparar con…</translation>
    </message>
    <message>
        <source>Comparar a configuração com outra e adotar as diferenças</source>
        <translation>Comparar la configuración con otra y adoptar las diferencias</translation>
    </message>
    <message>
        <source>Comparar Configuração de Menu</source>
        <translation>Comparar Configuración de Menú</translation>
    </message>
    <message>
        <source>Adotar as Marcadas</source>
        <translation>Adoptar las Marcadas</translation>
    </message>
    <message>
        <source>Leva para a configuração as diferenças marcadas, ou as selecionadas quando nenhuma está marcada</source>
        <translation>Lleva a la configuración las diferencias marcadas, o las seleccionadas cuando ninguna está marcada</translation>
    </message>
    <message>
        <source>Adotar Todas</source>
        <translation>Adoptar Todas</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Comparar com:</source>
        <translation>Comparar con:</translation>
    </message>
    <message>
        <source>Menu padrão do sistema</source>
        <translation>Menú estándar del sistema</translation>
    </message>
    <message>
        <source>Revisão anterior</source>
        <translation>Revisión anterior</translation>
    </message>
    <message>
        <source>Comparar</source>
        <translation>Comparar</translation>
    </message>
    <message>
        <source>Somente diferenças</source>
        <translation>Solo diferencias</translation>
    </message>
    <message>
        <source>só na configuração em edição</source>
        <translation>solo en la configuración en edición</translation>
    </message>
    <message>
        <source>só no menu comparado</source>
        <translation>solo en el menú comparado</translation>
    </message>
    <message>
        <source>em outro menu ou em outra ordem</source>
        <translation>en otro menú o en otro orden</translation>
    </message>
    <message>
        <source>título, atalho, imagem, tipo, estado ou botão</source>
        <translation>título, atajo, imagen, tipo, estado o botón</translation>
    </message>
    <message>
        <source>o menu padrão do sistema</source>
        <translation>el menú estándar del sistema</translation>
    </message>
    <message>
        <source>o operador %1</source>
        <translation>el operador %1</translation>
    </message>
    <message>
        <source>o grupo %1</source>
        <translation>el grupo %1</translation>
    </message>
    <message>
        <source>a revisão %1</source>
        <translation>la revisión %1</translation>
    </message>
    <message>
        <source>Escolha o menu com que comparar a configuração em edição.</source>
        <translation>Elija el menú con el que comparar la configuración en edición.</translation>
    </message>
    <message>
        <source>A configuração em edição é igual a %1.</source>
        <translation>La configuración en edición es igual a %1.</translation>
    </message>
    <message>
        <source>Configuração em edição × %1: %2 só aqui, %3 só na outra, %4 movidos, %5 alterados.</source>
        <translation>Configuración en edición × %1: %2 solo aquí, %3 solo en la otra, %4 movidos, %5 modificados.</translation>
    </message>
    <message>
        <source>Adotar uma diferença de %1</source>
        <translation>Adoptar una diferencia de %1</translation>
    </message>
    <message>
        <source>Adotar %1 diferenças de %2</source>
        <translation>Adoptar %1 diferencias de %2</translation>
    </message>
    <message>
        <source>Adotar de %1 todos os itens "%2"</source>
        <translation>Adoptar de %1 todos los ítems "%2"</translation>
    </message>
    <message>
        <source>Só aqui</source>
        <translation>Solo aquí</translation>
    </message>
    <message>
        <source>Só na outra</source>
        <translation>Solo en la otra</translation>
    </message>
    <message>
        <source>Movido</source>
        <translation>Movido</translation>
    </message>
    <message>
        <source>Alterado</source>
        <translation>Modificado</translation>
    </message>
    <message>
        <source>Igual</source>
        <translation>Igual</translation>
    </message>
    <message>
        <source>topo</source>
        <translation>nivel superior</translation>
    </message>
    <message>
        <source>de "%1" (%2) para "%3" (%4)</source>
        <translation>de "%1" (%2) a "%3" (%4)</translation>
    </message>
    <message>
        <source>nenhum</source>
        <translation>ninguno</translation>
    </message>
    <message>
        <source>título</source>
        <translation>título</translation>
    </message>
    <message>
        <source>atalho</source>
        <translation>atajo</translation>
    </message>
    <message>
        <source>imagem</source>
        <translation>imagen</translation>
    </message>
    <message>
        <source>tipo</source>
        <translation>tipo</translation>
    </message>
    <message>
        <source>desabilitado na outra</source>
        <translation>deshabilitado en la otra</translation>
    </message>
    <message>
        <source>habilitado na outra</source>
        <translation>habilitado en la otra</translation>
    </message>
    <message>
        <source>fixado no fim na outra</source>
        <translation>fijado al final en la otra</translation>
    </message>
    <message>
        <source>grupo do menu</source>
        <translation>grupo del menú</translation>
    </message>
    <message>
        <source>sem botão na outra</source>
        <translation>sin botón en la otra</translation>
    </message>
    <message>
        <source>com botão na outra</source>
        <translation>con botón en la otra</translation>
    </message>
    <message>
        <source>botão em outra ordem</source>
        <translation>botón en otro orden</translation>
    </message>
    <message>
        <source>Menu Efetivo do Operador</source>
        <translation>Menú Efectivo del Operador</translation>
    </message>
    <message>
        <source>Menu Efetivo - %1 - %2</source>
        <translation>Menú Efectivo - %1 - %2</translation>
    </message>
    <message>
        <source>O que o operador recebe hoje no menu do sistema, pela configuração gravada: as alterações ainda não gravadas não entram.</source>
        <translation>Lo que el operador recibe hoy en el menú del sistema, según la configuración grabada: los cambios aún no grabados no entran.</translation>
    </message>
    <message>
        <source>O que o operador recebe hoje no menu do sistema, e por quê.</source>
        <translation>Lo que el operador recibe hoy en el menú del sistema, y por qué.</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Ítem</translation>
    </message>
    <message>
        <source>Diferença</source>
        <translation>Diferencia</translation>
    </message>
    <message>
        <source>O que difere</source>
        <translation>Qué difiere</translation>
    </message>
    <message>
        <source>Revisão %1 — %2, %3</source>
        <translation>Revisión %1 — %2, %3</translation>
    </message>
    <message>
        <source>ao buscar a configuração a comparar</source>
        <translation>al buscar la configuración a comparar</translation>
    </message>
    <message>
        <source>&amp;Divergências</source>
        <translation>&amp;Divergencias</translation>
    </message>
    <message>
        <source>&amp;Verificar</source>
        <translation>&amp;Verificar</translation>
    </message>
    <message>
        <source>&amp;Abrir no Editor...</source>
        <translation>&amp;Abrir en el Editor...</translation>
    </message>
    <message>
        <source>Configuração</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Faltam</source>
        <translation>Faltan</translation>
    </message>
    <message>
        <source>Sobram</source>
        <translation>Sobran</translation>
    </message>
    <message>
        <source>Operador %1 — %2</source>
        <translation>Operador %1 — %2</translation>
    </message>
    <message>
        <source>Grupo %1 — %2</source>
        <translation>Grupo %1 — %2</translation>
    </message>
    <message>
        <source>falta: a tela está no menu padrão</source>
        <translation>falta: la pantalla está en el menú estándar</translation>
    </message>
    <message>
        <source>sobra: a tela não está mais no menu padrão</source>
        <translation>sobra: la pantalla ya no está en el menú estándar</translation>
    </message>
    <message>
        <source>Todas as configurações de %1 têm as telas do menu padrão, e só elas.</source>
        <translation>Todas las configuraciones de %1 tienen las pantallas del menú estándar, y solo ellas.</translation>
    </message>
    <message>
        <source>%1 configurações de %2 divergem do menu padrão: %3 sem telas dele, %4 com telas que ele não tem mais.</source>
        <translation>%1 configuraciones de %2 divergen del menú estándar: %3 sin pantallas de él, %4 con pantallas que él ya no tiene.</translation>
    </message>
    <message>
        <source>Escolha um sistema e verifique quais configurações divergem do menu padrão dele.</source>
        <translation>Elija un sistema y verifique qué configuraciones divergen de su menú estándar.</translation>
    </message>
    <message>
        <source>ao verificar as divergências do menu padrão</source>
        <translation>al verificar las divergencias del menú estándar</translation>
    </message>
    <message>
        <source>ao buscar os sistemas</source>
        <translation>al buscar los sistemas</translation>
    </message>
    <message>
        <source>O sistema %1 não tem menu padrão.</source>
        <translation>El sistema %1 no tiene menú estándar.</translation>
    </message>
    <message>
        <source>Tela</source>
        <translation>Pantalla</translation>
    </message>
    <message>
        <source>Razão</source>
        <translation>Razón</translation>
    </message>
    <message>
        <source>O operador não recebe nenhum item deste sistema.</source>
        <translation>El operador no recibe ningún ítem de este sistema.</translation>
    </message>
    <message>
        <source>Configuração própria</source>
        <translation>Configuración propia</translation>
    </message>
    <message>
        <source>Concedido por grupo</source>
        <translation>Otorgado por grupo</translation>
    </message>
    <message>
        <source>Menu padrão limitado aos grupos</source>
        <translation>Menú estándar limitado a los grupos</translation>
    </message>
    <message>
        <source>Item de comando</source>
        <translation>Ítem de comando</translation>
    </message>
    <message>
        <source>Oculto (fora do menu)</source>
        <translation>Oculto (fuera del menú)</translation>
    </message>
    <message>
        <source>configuração própria</source>
        <translation>configuración propia</translation>
    </message>
    <message>
        <source>concedido por grupo</source>
        <translation>otorgado por grupo</translation>
    </message>
    <message>
        <source>concedido por: %1</source>
        <translation>otorgado por: %1</translation>
    </message>
    <message>
        <source>menu padrão limitado aos grupos</source>
        <translation>menú estándar limitado a los grupos</translation>
    </message>
    <message>
        <source>menu padrão limitado aos grupos: %1</source>
        <translation>menú estándar limitado a los grupos: %1</translation>
    </message>
    <message>
        <source>item de comando mantido</source>
        <translation>ítem de comando mantenido</translation>
    </message>
    <message>
        <source>oculto: desabilitado na configuração</source>
        <translation>oculto: deshabilitado en la configuración</translation>
    </message>
    <message>
        <source>oculto: dentro de um item desabilitado</source>
        <translation>oculto: dentro de un ítem deshabilitado</translation>
    </message>
    <message>
        <source>oculto: nenhum item visível dentro</source>
        <translation>oculto: ningún ítem visible dentro</translation>
    </message>
    <message>
        <source>ao buscar o menu efetivo</source>
        <translation>al buscar el menú efectivo</translation>
    </message>
</context>
</TS>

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
</context>
</TS>

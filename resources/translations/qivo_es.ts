<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>EPanel</name>
    <message>
        <location filename="../../emulator/panels/uPanelDef.cpp" line="+361"/>
        <source>it is not a panel (no &lt;panel&gt; tag)</source>
        <translation>no es un panel (falta la etiqueta &lt;panel&gt;)</translation>
    </message>
    <message>
        <location line="+24"/>
        <location line="+3"/>
        <source>cannot be read: %1</source>
        <translation>no se puede leer: %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>cannot be written: the folder &quot;%1&quot; cannot be created</source>
        <translation>no se puede escribir: no se puede crear la carpeta &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+3"/>
        <source>cannot be written: %1</source>
        <translation>no se puede escribir: %1</translation>
    </message>
    <message>
        <location line="+144"/>
        <source>a tag is not closed (&quot;&gt;&quot; missing)</source>
        <translation>una etiqueta no está cerrada (falta &quot;&gt;&quot;)</translation>
    </message>
</context>
<context>
    <name>NombreTipo</name>
    <message>
        <location filename="../../emulator/panels/uPanelCatalogo.cpp" line="+16"/>
        <source>Display</source>
        <translation>Display</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Light</source>
        <translation>Luz</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Push button</source>
        <translation>Pulsador</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Switch</source>
        <translation>Interruptor</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Selector</source>
        <translation>Selector</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Encoder</source>
        <translation>Encoder</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dual encoder</source>
        <translation>Encoder doble</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Potentiometer</source>
        <translation>Potenciómetro</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Indicator</source>
        <translation>Indicador</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Frame</source>
        <translation>Marco</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Image</source>
        <translation>Imagen</translation>
    </message>
</context>
<context>
    <name>QivoNet</name>
    <message>
        <location filename="../../shared/net/uQivoNet.cpp" line="+80"/>
        <source>invalid address &quot;%1&quot;</source>
        <translation>dirección no válida &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>ResumenElemento</name>
    <message>
        <location filename="../../emulator/panels/uPanelCatalogo.cpp" line="+47"/>
        <source>digits</source>
        <translation>dígitos</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>output</source>
        <translation>salida</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+3"/>
        <source>input</source>
        <translation>entrada</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>key</source>
        <translation>tecla</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>light: output</source>
        <translation>luz: salida</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>inputs</source>
        <translation>entradas</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+2"/>
        <location line="+4"/>
        <source>push, input</source>
        <translation>pulsador, entrada</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>encoder, input</source>
        <translation>encoder, entrada</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>outer, input</source>
        <translation>exterior, entrada</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>inner, input</source>
        <translation>interior, entrada</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>analog</source>
        <translation>analógica</translation>
    </message>
</context>
<context>
    <name>TCanConexion</name>
    <message>
        <location filename="../../can/link/uCanConexion.cpp" line="+68"/>
        <source>Write the CANBus controller data and press Connect (no qivo.ini found)</source>
        <translation>Escribe los datos del controlador CANBus y pulsa Conectar (no se encontró qivo.ini)</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Server port %1 is not valid</source>
        <translation>El puerto del servidor %1 no es válido</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Controller port %1 is not valid</source>
        <translation>El puerto del controlador %1 no es válido</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Module %1 is not valid (0 = all, or a module code 1..255)</source>
        <translation>El módulo %1 no es válido (0 = todos, o un código de módulo 1..255)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Controller IP is empty</source>
        <translation>Falta la IP del controlador</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Controller IP %1 can not be resolved</source>
        <translation>No se puede resolver la IP del controlador %1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>UDP port %1 is in use (QIVO with CANBus active? another CANBus tool?)</source>
        <translation>El puerto UDP %1 está en uso (¿QIVO con CANBus activo? ¿otra herramienta CANBus?)</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Searching %1 modules on net %2...</source>
        <translation>Buscando módulos %1 en la red %2...</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Disconnected</source>
        <translation>Desconectado</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Searching %1 modules...</source>
        <translation>Buscando módulos %1...</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>Module %1 lost</source>
        <translation>Módulo %1 perdido</translation>
    </message>
</context>
<context>
    <name>TCanMarco</name>
    <message>
        <location filename="../../can/common/uCanMarco.cpp" line="+106"/>
        <source>Controller</source>
        <translation>Controlador</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+13"/>
        <source>Port</source>
        <translation>Pto.</translation>
    </message>
    <message>
        <location line="-10"/>
        <source>Server</source>
        <translation>Servidor</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+39"/>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <location line="-36"/>
        <source>Module</source>
        <translation>Módulo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mod.</source>
        <translation>Mód.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
</context>
<context>
    <name>TDialogoAnadir</name>
    <message>
        <location filename="../../emulator/app/uDialogoAnadir.cpp" line="+46"/>
        <source>Add card</source>
        <translation>Añadir tarjeta</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Card type</source>
        <translation>Tipo de tarjeta</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>IDX in the script</source>
        <translation>IDX en el script</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Cards (Brovanta)</source>
        <translation>Tarjetas (Brovanta)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Device number</source>
        <translation>Número de device</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Empty: the device table of QIVO gives it</source>
        <translation>Vacío: lo asigna la tabla de devices de QIVO</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>In QIVO it is this number + 1000</source>
        <translation>En QIVO es este número + 1000</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>IDX: 0..127 (or empty)</source>
        <translation>IDX: 0..127 (o vacío)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Device number: 0..60000</source>
        <translation>Número de device: 0..60000</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <location filename="../../can/dimmer/uCanHalvex.cpp" line="+28"/>
        <source>CANBus Halvex</source>
        <translation>CANBus Halvex</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>CANBUS HALVEX</source>
        <translation>CANBUS HALVEX</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Power and limits of the 3 channels  -  ver 1.3 B3  -  Veltrano</source>
        <translation>Potencia y límites de los 3 canales  -  ver 1.3 B3  -  Veltrano</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Halvex modules</source>
        <translation>Módulos Halvex</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Module</source>
        <translation>Módulo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read from module</source>
        <translation>Leer del módulo</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Save limits</source>
        <translation>Guardar límites</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Channel %1</source>
        <translation>Canal %1</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Power</source>
        <translation>Potencia</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Limit</source>
        <translation>Límite</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>In module</source>
        <translation>En módulo</translation>
    </message>
    <message>
        <location line="+66"/>
        <source>Values read from module %1</source>
        <translation>Valores leídos del módulo %1</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Reading...</source>
        <translation>Leyendo...</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Limits saved in module %1</source>
        <translation>Límites guardados en el módulo %1</translation>
    </message>
</context>
<context>
    <name>TFormEmu</name>
    <message>
        <location filename="../../emulator/app/main.cpp" line="+60"/>
        <location filename="../../emulator/app/uEmulador.cpp" line="+64"/>
        <source>QIVO Emulator</source>
        <translation>Emulador QIVO</translation>
    </message>
    <message>
        <location filename="../../emulator/app/uEmulador.cpp" line="+56"/>
        <source>QIVO EMULATOR</source>
        <translation>EMULADOR QIVO</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>IP:port of the QIVO (its KIRP_port). Search finds the QIVOs of the network.</source>
        <translation>IP:puerto del QIVO (su KIRP_port). Buscar encuentra los QIVO de la red.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Emulate missing</source>
        <translation>Emular faltantes</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Adds the cards the script of QIVO uses and are not connected</source>
        <translation>Añade las tarjetas que usa el script de QIVO y no están conectadas</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Add card</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reload QIVO</source>
        <translation>Recargar QIVO</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>RELOAD of QIVO: needed when a card arrives after the script was loaded</source>
        <translation>RELOAD de QIVO: necesario cuando llega una tarjeta después de cargar el script</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Connect and open the cards at start</source>
        <translation>Conectar y abrir tarjetas al inicio</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>QIVO Emulator 1.0 B5</source>
        <translation>Emulador QIVO 1.0 B5</translation>
    </message>
</context>
<context>
    <name>TFormTarjeta</name>
    <message>
        <location filename="../../emulator/windows/uEmuTarjeta.cpp" line="+43"/>
        <source>Left click: on / off.  Right button: on while held.</source>
        <translation>Clic izquierdo: activa / desactiva.  Botón derecho: activa mientras se pulsa.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Click the buttons and switches; the mouse wheel turns the knobs (Shift: inner knob).</source>
        <translation>Pulsa botones e interruptores; la rueda del ratón gira los mandos (Mayús: mando interior).</translation>
    </message>
    <message>
        <location line="+162"/>
        <source>How the card is drawn: a panel (QIVO_Panels) or the raw view of its inputs and outputs</source>
        <translation>Cómo se dibuja la tarjeta: un panel (QIVO_Panels) o la vista directa de sus entradas y salidas</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Edit panel</source>
        <translation>Editar panel</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>New</source>
        <translation>Nuevo</translation>
    </message>
    <message>
        <location line="+157"/>
        <source>Not linked with QIVO</source>
        <translation>Sin enlace con QIVO</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Linked. QIVO needs a RELOAD to use it in the script</source>
        <translation>Enlazada. QIVO necesita un RELOAD para usarla en el script</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not used: its IDX is taken by another card</source>
        <translation>Sin uso: otra tarjeta ocupa su IDX</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Linked, without IDX: the script does not use it</source>
        <translation>Enlazada, sin IDX: el script no la usa</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Linked with QIVO</source>
        <translation>Enlazada con QIVO</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>QIVO device %1</source>
        <translation>Device QIVO %1</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Raw view (inputs, outputs, digits)</source>
        <translation>Vista directa (entradas, salidas, dígitos)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Panel: %1   (%2)</source>
        <translation>Panel: %1   (%2)</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>The panel %1 %2</source>
        <translation>El panel %1 %2</translation>
    </message>
    <message>
        <location filename="../../emulator/windows/uEmuTarjetaCrudo.cpp" line="+68"/>
        <source>Relay %1</source>
        <translation>Relé %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Servo %1</source>
        <translation>Servo %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>DC motor %1</source>
        <translation>Motor CC %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Motor %1 (accel, value)</source>
        <translation>Motor %1 (acel., valor)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Stepper %1 position</source>
        <translation>Paso a paso %1, posición</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Stepper %1 setup (half, speed, max, cal)</source>
        <translation>Paso a paso %1, ajuste (medio, vel., máx., cal.)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Config %1</source>
        <translation>Config. %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Brightness, digit %1</source>
        <translation>Brillo, dígito %1</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>INPUTS</source>
        <translation>ENTRADAS</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Card %1:  inputs %2..%3</source>
        <translation>Tarjeta %1:  entradas %2..%3</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>ANALOG INPUTS</source>
        <translation>ENTRADAS ANALÓGICAS</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>KEYS</source>
        <translation>TECLAS</translation>
    </message>
    <message>
        <location line="+19"/>
        <location line="+87"/>
        <source>OUTPUTS</source>
        <translation>SALIDAS</translation>
    </message>
    <message>
        <location line="-46"/>
        <source>DISPLAYS</source>
        <translation>DISPLAYS</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>OTHER OUTPUTS</source>
        <translation>OTRAS SALIDAS</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Nothing yet: what QIVO sends to this card is shown here.</source>
        <translation>Nada todavía: aquí se ve lo que QIVO envía a esta tarjeta.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Input %1</source>
        <translation>Entrada %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Analog input #%1 = %2</source>
        <translation>Entrada analógica #%1 = %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Key %1</source>
        <translation>Tecla %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Output %1</source>
        <translation>Salida %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Digit %1</source>
        <translation>Dígito %1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>  (not in the script)</source>
        <translation>  (no está en el script)</translation>
    </message>
</context>
<context>
    <name>TPlantilla</name>
    <message>
        <location filename="../../emulator/panels/uPanelCatalogo.cpp" line="+71"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <source>Displays</source>
        <translation>Displays</translation>
    </message>
    <message>
        <location line="-10"/>
        <source>7-segment, 6 digits, amber</source>
        <translation>7 segmentos, 6 dígitos, ámbar</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>7-segment, 5 digits, amber</source>
        <translation>7 segmentos, 5 dígitos, ámbar</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>7-segment, 4 digits, green</source>
        <translation>7 segmentos, 4 dígitos, verde</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>7-segment, 3 digits, amber</source>
        <translation>7 segmentos, 3 dígitos, ámbar</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>7-segment, 1 digit</source>
        <translation>7 segmentos, 1 dígito</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>7-segment, small (VORDA), 3 digits</source>
        <translation>7 segmentos, pequeño (VORDA), 3 dígitos</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <source>Push buttons</source>
        <translation>Pulsadores</translation>
    </message>
    <message>
        <location line="-14"/>
        <source>Airbus, light bar (green)</source>
        <translation>Airbus, barra de luz (verde)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Airbus, light bar (white)</source>
        <translation>Airbus, barra de luz (blanca)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Airbus, no light</source>
        <translation>Airbus, sin luz</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Airbus, guarded</source>
        <translation>Airbus, con tapa</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Boeing, lit face</source>
        <translation>Boeing, cara iluminada</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Round, with light ring</source>
        <translation>Redondo, con anillo de luz</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Key (MURVEL / keyboard)</source>
        <translation>Tecla (MURVEL / teclado)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Transfer (radio)</source>
        <translation>Transferencia (radio)</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <source>Switches</source>
        <translation>Interruptores</translation>
    </message>
    <message>
        <location line="-10"/>
        <source>Toggle, 2 positions</source>
        <translation>Palanca, 2 posiciones</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Toggle, 3 positions</source>
        <translation>Palanca, 3 posiciones</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Rotary knob ON / OFF (Airbus)</source>
        <translation>Mando giratorio ON / OFF (Airbus)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Rocker</source>
        <translation>Basculante</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Selector, 3 positions</source>
        <translation>Selector, 3 posiciones</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Selector, 5 positions</source>
        <translation>Selector, 5 posiciones</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <source>Encoders</source>
        <translation>Encoders</translation>
    </message>
    <message>
        <location line="-10"/>
        <source>Knob, encoder</source>
        <translation>Mando, encoder</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Knob, encoder with push button</source>
        <translation>Mando, encoder con pulsador</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Thumbwheel (VORDA V/S)</source>
        <translation>Ruedecilla (VORDA V/S)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Selector with push button</source>
        <translation>Selector con pulsador</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Small knob, encoder</source>
        <translation>Mando pequeño, encoder</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Dual concentric (radio)</source>
        <translation>Doble concéntrico (radio)</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <source>Lights</source>
        <translation>Luces</translation>
    </message>
    <message>
        <location line="-10"/>
        <source>LED, green</source>
        <translation>LED, verde</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>LED, amber</source>
        <translation>LED, ámbar</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>LED, red</source>
        <translation>LED, rojo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Annunciator (text)</source>
        <translation>Avisador (texto)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Annunciator, white (SEL)</source>
        <translation>Avisador, blanco (SEL)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Light bar</source>
        <translation>Barra de luz</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <source>Analog</source>
        <translation>Analógicos</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>Potentiometer, knob</source>
        <translation>Potenciómetro, mando</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Slider, vertical</source>
        <translation>Deslizador, vertical</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Slider, horizontal</source>
        <translation>Deslizador, horizontal</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <source>Indicators</source>
        <translation>Indicadores</translation>
    </message>
    <message>
        <location line="-10"/>
        <source>Servo (needle)</source>
        <translation>Servo (aguja)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>DC motor (needle)</source>
        <translation>Motor CC (aguja)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Stepper (dial)</source>
        <translation>Paso a paso (esfera)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Relay (light)</source>
        <translation>Relé (luz)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Config channel (number)</source>
        <translation>Canal de config. (número)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Compass card</source>
        <translation>Rosa de los vientos</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <source>Decoration</source>
        <translation>Decoración</translation>
    </message>
    <message>
        <location line="-8"/>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Text, small grey</source>
        <translation>Texto, pequeño gris</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Frame</source>
        <translation>Marco</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Frame with title</source>
        <translation>Marco con título</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Image (photo of the panel)</source>
        <translation>Imagen (foto del panel)</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <source>Radios</source>
        <translation>Radios</translation>
    </message>
    <message>
        <location line="-6"/>
        <source>Radio: active + transfer + standby (6 digits)</source>
        <translation>Radio: activa + transferencia + reserva (6 dígitos)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Radio 737: 2 displays (5 digits) + transfer</source>
        <translation>Radio 737: 2 displays (5 dígitos) + transferencia</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Radio: dual knob with labels</source>
        <translation>Radio: mando doble con rótulos</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Mode buttons row (VHF1 VHF2 VHF3)</source>
        <translation>Fila de botones de modo (VHF1 VHF2 VHF3)</translation>
    </message>
</context>
<context>
    <name>TSesionEmu</name>
    <message>
        <location filename="../../emulator/core/uSesionEmu.cpp" line="+44"/>
        <source>not linked</source>
        <translation>sin enlazar</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>linked, RELOAD QIVO to use it</source>
        <translation>enlazada, RELOAD en QIVO para usarla</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>IDX taken by another card</source>
        <translation>IDX ocupado por otra tarjeta</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>IDX not accepted</source>
        <translation>IDX no aceptado</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>another type in the device table</source>
        <translation>otro tipo en la tabla de devices</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>linked, without IDX</source>
        <translation>enlazada, sin IDX</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>linked</source>
        <translation>enlazada</translation>
    </message>
    <message>
        <location line="+127"/>
        <source>There is already a card with device number %1</source>
        <translation>Ya hay una tarjeta con el número de device %1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Added %1</source>
        <translation>Añadida %1</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Removed %1</source>
        <translation>Quitada %1</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>&quot;%1&quot; not found</source>
        <translation>No se encuentra &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Connecting to QIVO %1 (%2)</source>
        <translation>Conectando con QIVO %1 (%2)</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Disconnected</source>
        <translation>Desconectado</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>RELOAD sent to QIVO (new cards)</source>
        <translation>RELOAD enviado a QIVO (tarjetas nuevas)</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>QIVO does not answer</source>
        <translation>QIVO no responde</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>QIVO did not answer MISSING (QIVO 9.1 B3 or later is needed)</source>
        <translation>QIVO no respondió a MISSING (hace falta QIVO 9.1 B3 o posterior)</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>QIVO answers</source>
        <translation>QIVO responde</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>%1 linked (QIVO device %2)</source>
        <translation>%1 enlazada (device QIVO %2)</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>%1: press &quot;Reload QIVO&quot; to use it in the script</source>
        <translation>%1: pulsa &quot;Recargar QIVO&quot; para usarla en el script</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1: IDX %2 is taken by another card of QIVO</source>
        <translation>%1: otra tarjeta de QIVO ocupa el IDX %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1: QIVO has another type for device %2</source>
        <translation>%1: QIVO tiene otro tipo para el device %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1: QIVO does not accept IDX %2</source>
        <translation>%1: QIVO no acepta el IDX %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1: linked without IDX, the script does not use it</source>
        <translation>%1: enlazada sin IDX, el script no la usa</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>%1: QIVO ended the link</source>
        <translation>%1: QIVO terminó el enlace</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Added %1 (missing in QIVO)</source>
        <translation>Añadida %1 (faltaba en QIVO)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Nothing is missing: QIVO has every card its script uses</source>
        <translation>No falta nada: QIVO tiene todas las tarjetas que usa su script</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>RELOAD sent to QIVO</source>
        <translation>RELOAD enviado a QIVO</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>Searching QIVO 9.1 (port %1): the ones that answer go to the list of QIVO</source>
        <translation>Buscando QIVO 9.1 (puerto %1): los que respondan irán a la lista de QIVO</translation>
    </message>
    <message>
        <location line="+48"/>
        <location line="+4"/>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Waiting for QIVO at %1 (is it running, with Monitor_disable=No?)</source>
        <translation>Esperando a QIVO en %1 (¿está en marcha, con Monitor_disable=No?)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Connected to QIVO at %1. %2 of %3 cards linked</source>
        <translation>Conectado a QIVO en %1. %2 de %3 tarjetas enlazadas</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Connected to QIVO &quot;%1&quot; at %2. %3 of %4 cards linked</source>
        <translation>Conectado a QIVO &quot;%1&quot; en %2. %3 de %4 tarjetas enlazadas</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>, with script map</source>
        <translation>, con mapa del script</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>, receiving the script map</source>
        <translation>, recibiendo el mapa del script</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not connected. Choose the QIVO and press Connect.</source>
        <translation>Sin conexión. Elige el QIVO y pulsa Conectar.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Reload QIVO (%1)</source>
        <translation>Recargar (%1)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Reload QIVO</source>
        <translation>Recargar QIVO</translation>
    </message>
    <message>
        <location filename="../../emulator/core/uSesionEmuMapa.cpp" line="+69"/>
        <source>Script map: %1 variables</source>
        <translation>Mapa del script: %1 variables</translation>
    </message>
</context>
</TS>

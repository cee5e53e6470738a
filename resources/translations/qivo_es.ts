<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>CANHalvex</name>
    <message>
        <location filename="../../can/dimmer/main.cpp" line="+16"/>
        <source>[OPTION]... [CONTROLLER PORT OWN-PORT MODULES]</source>
        <translation>[OPCIÓN]... [CONTROLLER PORT OWN-PORT MODULES]</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sets up the power and limits of the 3-channel CAN bus dimmer modules.</source>
        <translation>Ajusta la potencia y los límites de los módulos dimmer de 3 canales del bus CAN.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The modules are reached through the CAN-to-Ethernet gateway (the controller); the tool finds them on the bus and shows each with its three channels.</source>
        <translation>Los módulos se alcanzan a través de la pasarela CAN-Ethernet (el controlador); la herramienta los encuentra en el bus y muestra cada uno con sus tres canales.</translation>
    </message>
</context>
<context>
    <name>CANTrelmont</name>
    <message>
        <location filename="../../can/servos/main.cpp" line="+17"/>
        <source>[OPTION]... [CONTROLLER PORT OWN-PORT MODULES]</source>
        <translation>[OPCIÓN]... [CONTROLLER PORT OWN-PORT MODULES]</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sets up the limits and direction of the servos of the 16-servo CAN bus modules.</source>
        <translation>Ajusta los límites y el sentido de los servos de los módulos de 16 servos del bus CAN.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The modules are reached through the CAN-to-Ethernet gateway (the controller); the tool finds them on the bus and shows each with its sixteen servos.</source>
        <translation>Los módulos se alcanzan a través de la pasarela CAN-Ethernet (el controlador); la herramienta los encuentra en el bus y muestra cada uno con sus dieciséis servos.</translation>
    </message>
</context>
<context>
    <name>CanOrdenes</name>
    <message>
        <location filename="../../can/link/uCanOrdenes.cpp" line="+16"/>
        <source>Address of the CAN-to-Ethernet gateway (default: CANBUS_HOST of qivo.ini).</source>
        <translation>Dirección de la pasarela CAN-Ethernet (por defecto: CANBUS_HOST de qivo.ini).</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Its UDP port (default: CANBUS_PORT of qivo.ini).</source>
        <translation>Su puerto UDP (por defecto: CANBUS_PORT de qivo.ini).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>UDP port this tool listens on (default: CANBUS_RPORT of qivo.ini).</source>
        <translation>Puerto UDP en el que escucha esta herramienta (por defecto: CANBUS_RPORT de qivo.ini).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Module code of the modules to show, 0 for all (default: CANBUS_MODULES of qivo.ini, else 0).</source>
        <translation>Código de los módulos que se muestran, 0 para todos (por defecto: CANBUS_MODULES de qivo.ini; si no, 0).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Files</source>
        <translation>Ficheros</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Address of the CAN-to-Ethernet gateway (default 10.0.0.99).</source>
        <translation>Dirección de la pasarela CAN-Ethernet (por defecto 10.0.0.99).</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Its UDP port (default 8200).</source>
        <translation>Su puerto UDP (por defecto 8200).</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>UDP port the monitor listens on (default 50000).</source>
        <translation>Puerto UDP en el que escucha el monitor (por defecto 50000).</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Environment</source>
        <translation>Entorno</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>The configuration folder to look for qivo.ini in, instead of the usual one.</source>
        <translation>La carpeta de configuración en la que buscar qivo.ini, en lugar de la habitual.</translation>
    </message>
    <message>
        <location line="-26"/>
        <source>The QIVO server&apos;s settings, read beside the program, else in the configuration folder (~/.config/qivo/ on Linux, %LOCALAPPDATA%\qivo\ on Windows). The four arguments, given together, take the place of its values.</source>
        <translation>Los ajustes del servidor QIVO, leídos junto al programa o, si no, en la carpeta de configuración (~/.config/qivo/ en Linux, %LOCALAPPDATA%\qivo\ en Windows). Los cuatro argumentos, dados juntos, sustituyen a sus valores.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Not used: it is there so that the command line of the other CAN tools starts the monitor too.</source>
        <translation>No se usa: está para que la línea de órdenes de las otras herramientas CAN también arranque el monitor.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the four arguments CONTROLLER PORT OWN-PORT MODULES go together; %1 given</source>
        <translation>los cuatro argumentos CONTROLLER PORT OWN-PORT MODULES van juntos; se han dado %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The QIVO server&apos;s window as left,top,right,bottom: the window is placed over it.</source>
        <translation>La ventana del servidor QIVO como izquierda,arriba,derecha,abajo: la ventana se coloca sobre ella.</translation>
    </message>
</context>
<context>
    <name>EPanel</name>
    <message>
        <location filename="../../emulator/panels/uPanelXml.cpp" line="+125"/>
        <source>it is not a panel (no &lt;panel&gt; tag)</source>
        <translation>no es un panel (falta la etiqueta &lt;panel&gt;)</translation>
    </message>
    <message>
        <location line="+22"/>
        <location line="+3"/>
        <source>cannot be read: %1</source>
        <translation>no se puede leer: %1</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>cannot be written: the folder &quot;%1&quot; cannot be created</source>
        <translation>no se puede escribir: no se puede crear la carpeta &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+3"/>
        <source>cannot be written: %1</source>
        <translation>no se puede escribir: %1</translation>
    </message>
    <message>
        <location line="+133"/>
        <source>a tag is not closed (&quot;&gt;&quot; missing)</source>
        <translation>una etiqueta no está cerrada (falta &quot;&gt;&quot;)</translation>
    </message>
    <message>
        <location filename="../../emulator/panels/uPanelArreglo.cpp" line="+223"/>
        <source>the clipboard holds no panel parts</source>
        <translation>el portapapeles no contiene piezas de panel</translation>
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
    <name>NumerosAusentes</name>
    <message>
        <location filename="../../emulator/panels/uPanelPropsComunes.cpp" line="+77"/>
        <source>input %1</source>
        <translation>entrada %1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>output %1</source>
        <translation>salida %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>digit %1</source>
        <translation>dígito %1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>analog %1</source>
        <translation>analógica %1</translation>
    </message>
</context>
<context>
    <name>Orvetta</name>
    <message>
        <location filename="../../can/log/main.cpp" line="+16"/>
        <source>[OPTION]... [CONTROLLER PORT OWN-PORT MODULES]</source>
        <translation>[OPCIÓN]... [CONTROLLER PORT OWN-PORT MODULES]</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Shows, filters and logs the traffic of the CAN bus.</source>
        <translation>Muestra, filtra y registra el tráfico del bus CAN.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The frames come from the CAN-to-Ethernet gateway (the controller) in its PEAK or CANET layout; the log can be saved as a candump log or a pcap capture.</source>
        <translation>Las tramas llegan de la pasarela CAN-Ethernet (el controlador) en su formato PEAK o CANET; el registro puede guardarse como registro candump o como captura pcap.</translation>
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
        <location filename="../../emulator/panels/uPanelCatalogo.cpp" line="+42"/>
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
        <location line="+4"/>
        <location line="+1"/>
        <source>input</source>
        <translation>entrada</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>key</source>
        <translation>tecla</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>light: output</source>
        <translation>luz: salida</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>inputs</source>
        <translation>entradas</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+3"/>
        <location line="+4"/>
        <source>push, input</source>
        <translation>pulsador, entrada</translation>
    </message>
    <message>
        <location line="-5"/>
        <source>encoder, input</source>
        <translation>encoder, entrada</translation>
    </message>
    <message>
        <location line="+3"/>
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
    <name>TArbolPlantillas</name>
    <message>
        <location filename="../../emulator/windows/uPanelEditorLibreria.cpp" line="+68"/>
        <source>Drag it onto the panel, or click it and then click on the panel.</source>
        <translation>Arrástrala al panel, o haz clic en ella y luego en el panel.</translation>
    </message>
</context>
<context>
    <name>TBarraGrabacion</name>
    <message>
        <location filename="../../emulator/app/uGrabacionEmu.cpp" line="+42"/>
        <source>Recording a test</source>
        <translation>Grabando una prueba</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Steps: %1</source>
        <translation>Pasos: %1</translation>
    </message>
</context>
<context>
    <name>TCanConexion</name>
    <message>
        <location filename="../../can/link/uCanConexion.cpp" line="+66"/>
        <source>Write the CANBus controller data and press Connect (no qivo.ini found)</source>
        <translation>Escribe los datos del controlador CANBus y pulsa Conectar (no se encontró qivo.ini)</translation>
    </message>
    <message>
        <location line="+13"/>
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
        <location line="+9"/>
        <source>Looking up %1...</source>
        <translation>Buscando la dirección de %1...</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Controller IP %1 can not be resolved</source>
        <translation>No se puede resolver la IP del controlador %1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>UDP port %1 is in use (QIVO with CANBus active? another CANBus tool?)</source>
        <translation>El puerto UDP %1 está en uso (¿QIVO con CANBus activo? ¿otra herramienta CANBus?)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Searching %1 modules on net %2...</source>
        <translation>Buscando módulos %1 en la red %2...</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Disconnected</source>
        <translation>Desconectado</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Searching %1 modules...</source>
        <translation>Buscando módulos %1...</translation>
    </message>
    <message>
        <location line="+59"/>
        <source>Module %1 lost</source>
        <translation>Módulo %1 perdido</translation>
    </message>
</context>
<context>
    <name>TCanMarco</name>
    <message>
        <location filename="../../can/common/uCanMarco.cpp" line="+35"/>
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
        <location line="+6"/>
        <source>Port</source>
        <translation>Pto.</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Server</source>
        <translation>Servidor</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+30"/>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <location line="-27"/>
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
        <location line="+24"/>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
</context>
<context>
    <name>TCapturaCan</name>
    <message>
        <location filename="../../can/log/uCanCapturaLector.cpp" line="+141"/>
        <source>not a pcap file of SocketCAN frames (link type 227)</source>
        <translation>no es un fichero pcap de tramas SocketCAN (tipo de enlace 227)</translation>
    </message>
    <message>
        <location line="+86"/>
        <source>neither a candump log nor a pcap file</source>
        <translation>no es ni un registro candump ni un fichero pcap</translation>
    </message>
    <message>
        <location line="-101"/>
        <source>record %1</source>
        <translation>registro %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>line %1</source>
        <translation>línea %1</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>%1: the time stamp&apos;s fraction %2 is a second or more</source>
        <translation>%1: la fracción %2 de la marca de tiempo es de un segundo o más</translation>
    </message>
    <message>
        <location line="+65"/>
        <source>%1: the time stamp&apos;s seconds do not fit</source>
        <translation>%1: los segundos de la marca de tiempo no caben</translation>
    </message>
</context>
<context>
    <name>TDelegadoProps</name>
    <message>
        <location filename="../../emulator/windows/uPanelEditorCeldas.cpp" line="+38"/>
        <source>Other colour...</source>
        <translation>Otro color...</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>(several)</source>
        <translation>(varios)</translation>
    </message>
    <message>
        <location line="+49"/>
        <location line="+11"/>
        <source>yes</source>
        <translation>sí</translation>
    </message>
</context>
<context>
    <name>TDialogoAnadir</name>
    <message>
        <location filename="../../emulator/app/uDialogoAnadir.cpp" line="+51"/>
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
        <location line="+1"/>
        <source>Device number</source>
        <translation>Número de device</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Empty: the device table of QIVO gives it</source>
        <translation>Vacío: lo asigna la tabla de devices de QIVO</translation>
    </message>
    <message>
        <location line="+10"/>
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
        <location line="+23"/>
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
    <name>TDialogoXml</name>
    <message>
        <location filename="../../emulator/windows/uPanelEditorXml.cpp" line="+32"/>
        <source>Panel XML</source>
        <translation>XML del panel</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>The XML is not valid: </source>
        <translation>El XML no es válido: </translation>
    </message>
    <message>
        <location line="+6"/>
        <source> (line %1, column %2)</source>
        <translation> (línea %1, columna %2)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The XML has changes. Throw them away?</source>
        <translation>El XML tiene cambios. ¿Descartarlos?</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
</context>
<context>
    <name>TDimCanales</name>
    <message>
        <location filename="../../shared/dimmer/uDimCanales.cpp" line="+42"/>
        <source>Values A %1 B %2 C %3, limits %4</source>
        <translation>Valores A %1 B %2 C %3, límites %4</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Read values</source>
        <translation>Leer valores</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Set values A %1 B %2 C %3, limits %4</source>
        <translation>Fijar valores A %1 B %2 C %3, límites %4</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Save limits %1, power A %2 B %3 C %4</source>
        <translation>Guardar límites %1, potencia A %2 B %3 C %4</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <location filename="../../can/dimmer/uCanHalvex.cpp" line="+27"/>
        <source>CANBus Halvex</source>
        <translation>CANBus Halvex</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>CANBUS HALVEX</source>
        <translation>CANBUS HALVEX</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../usb/dimmer/uUsbDim.cpp" line="+32"/>
        <source>Power and limits of the 3 channels  -  ver %1  -  Veltrano</source>
        <translation>Potencia y límites de los 3 canales  -  ver %1  -  Veltrano</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Halvex modules</source>
        <translation>Módulos Halvex</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Module</source>
        <translation>Módulo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Read from module</source>
        <translation>Leer del módulo</translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../../usb/dimmer/uUsbDim.cpp" line="+20"/>
        <source>Save limits</source>
        <translation>Guardar límites</translation>
    </message>
    <message>
        <location filename="../../shared/dimmer/uDimVentana.cpp" line="+20"/>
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
        <location filename="../../can/dimmer/uCanHalvex.cpp" line="+4"/>
        <source>In module</source>
        <translation>En módulo</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>Values read from module %1</source>
        <translation>Valores leídos del módulo %1</translation>
    </message>
    <message>
        <location line="+14"/>
        <location filename="../../usb/dimmer/uUsbDim.cpp" line="+153"/>
        <location line="+42"/>
        <source>Reading...</source>
        <translation>Leyendo...</translation>
    </message>
    <message>
        <location line="+7"/>
        <location filename="../../can/servos/uCanTrelmont.cpp" line="+270"/>
        <source>Limits saved in module %1</source>
        <translation>Límites guardados en el módulo %1</translation>
    </message>
    <message>
        <location filename="../../can/log/uOrvetta.cpp" line="+111"/>
        <source>ORVETTA</source>
        <translation>ORVETTA</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Controller</source>
        <translation>Controlador</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+6"/>
        <source>Port</source>
        <translation>Pto.</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Server</source>
        <translation>Servidor</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+12"/>
        <source>ON</source>
        <translation>ON</translation>
    </message>
    <message>
        <location line="-10"/>
        <location line="+12"/>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
    <message>
        <location line="-9"/>
        <source>Interface</source>
        <translation>Interfaz</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PEAK</source>
        <translation>PEAK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>CANET</source>
        <translation>CANET</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Log file</source>
        <translation>Registro</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>log.txt in the</source>
        <translation>log.txt junto al</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>program folder</source>
        <translation>programa</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Filters</source>
        <translation>Filtros</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ALL</source>
        <translation>TODAS</translation>
    </message>
    <message>
        <location line="+13"/>
        <location line="+5"/>
        <location line="+412"/>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <location line="-416"/>
        <location line="+6"/>
        <location line="+410"/>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <location line="-415"/>
        <source>Min. ms</source>
        <translation>Mín. ms</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Send packet (D&lt;-S)</source>
        <translation>Enviar paquete (D&lt;-S)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+408"/>
        <source>D%1</source>
        <translation>D%1</translation>
    </message>
    <message>
        <location line="-397"/>
        <source>BIN &gt; DEC</source>
        <translation>BIN &gt; DEC</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Time ms  Dir  Device Type  D0               D1               D2               D3               D4               D5               D6               D7               </source>
        <translation>Tpo. ms  Dir  Device Tipo  D0               D1               D2               D3               D4               D5               D6               D7               </translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Clear list</source>
        <translation>Vaciar lista</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Save as...</source>
        <translation>Guardar como...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Modules</source>
        <translation>Módulos</translation>
    </message>
    <message>
        <location line="+66"/>
        <source>%1: &quot;%2&quot; is not valid (%3..%4)</source>
        <translation>%1: &quot;%2&quot; no es válido (%3..%4)</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Server port</source>
        <translation>Puerto del servidor</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>UDP port %1 is in use (QIVO with CANBus active? Pellacor open?)</source>
        <translation>El puerto UDP %1 está en uso (¿QIVO con CANBus activo? ¿Pellacor abierto?)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Listening on UDP port %1</source>
        <translation>Escuchando en el puerto UDP %1</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Server stopped</source>
        <translation>Servidor detenido</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>%1 packets  -  logging to %2</source>
        <translation>%1 paquetes  -  registrando en %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 packets</source>
        <translation>%1 paquetes</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>  -  %1 dropped while the window was busy</source>
        <translation>  -  %1 descartados con la ventana ocupada</translation>
    </message>
    <message>
        <location line="+63"/>
        <source>candump log (*.log)</source>
        <translation>registro candump (*.log)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>pcap file (*.pcap)</source>
        <translation>fichero pcap (*.pcap)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Save as</source>
        <translation>Guardar como</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>Cannot save %1 (%2)</source>
        <translation>No se puede guardar %1 (%2)</translation>
    </message>
    <message numerus="yes">
        <location line="+4"/>
        <source>%n frame(s) saved to %1 (pcap)</source>
        <translation>
            <numerusform>%n trama guardada en %1 (pcap)</numerusform>
            <numerusform>%n tramas guardadas en %1 (pcap)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n frame(s) saved to %1 (candump log)</source>
        <translation>
            <numerusform>%n trama guardada en %1 (registro candump)</numerusform>
            <numerusform>%n tramas guardadas en %1 (registro candump)</numerusform>
        </translation>
    </message>
    <message>
        <location line="+12"/>
        <source>List cleared</source>
        <translation>Lista vaciada</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Cannot create %1 (%2)</source>
        <translation>No se puede crear %1 (%2)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Logging to %1</source>
        <translation>Registrando en %1</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Cannot write %1 (%2)</source>
        <translation>No se puede escribir %1 (%2)</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Log closed: %1</source>
        <translation>Registro cerrado: %1</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Packet sent to device %1, type %2</source>
        <translation>Paquete enviado al device %1, tipo %2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Looking up %1...</source>
        <translation>Buscando la dirección de %1...</translation>
    </message>
    <message>
        <location line="-20"/>
        <source>Server is OFF: press ON first</source>
        <translation>El servidor está en OFF: pulsa antes ON</translation>
    </message>
    <message>
        <location line="-496"/>
        <source>CANBus traffic monitor  -  ver %1  -  Veltrano</source>
        <translation>Monitor de tráfico CANBus  -  ver %1  -  Veltrano</translation>
    </message>
    <message>
        <location line="+500"/>
        <source>Controller port</source>
        <translation>Puerto del controlador</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>host not found</source>
        <translation>equipo no encontrado</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cannot send to %1:%2 (%3)</source>
        <translation>No se puede enviar a %1:%2 (%3)</translation>
    </message>
    <message>
        <location filename="../../can/servos/main.cpp" line="+18"/>
        <location filename="../../can/servos/uCanTrelmont.cpp" line="-222"/>
        <source>CANBus Trelmont</source>
        <translation>CANBus Trelmont</translation>
    </message>
    <message>
        <location filename="../../can/servos/uCanTrelmont.cpp" line="+12"/>
        <source>CANBUS TRELMONT</source>
        <translation>CANBUS TRELMONT</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Limits and reverse of the CANBus Trelmont  -  ver %1  -  Veltrano</source>
        <translation>Límites e inversión de los CANBus Trelmont  -  ver %1  -  Veltrano</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Trelmont modules</source>
        <translation>Módulos Trelmont</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Limits</source>
        <translation>Límites</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Read limits</source>
        <translation>Leer límites</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Save limits in module</source>
        <translation>Guardar límites en el módulo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Copy limits of servo 1 to all</source>
        <translation>Copiar los límites del servo 1 a todos</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Servos %1 - %2</source>
        <translation>Servos %1 - %2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Position</source>
        <translation>Posición</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Min</source>
        <translation>Mín</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Max</source>
        <translation>Máx</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rev</source>
        <translation>Inv</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>SERVO %1</source>
        <translation>SERVO %1</translation>
    </message>
    <message>
        <location line="+24"/>
        <location line="+1"/>
        <source>Set</source>
        <translation>Fijar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>REV</source>
        <translation>INV</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>Limits read from module %1</source>
        <translation>Límites leídos del módulo %1</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Limits of servo 1 copied to all (press &quot;Save limits in module&quot; to keep them)</source>
        <translation>Límites del servo 1 copiados a todos (pulsa &quot;Guardar límites en el módulo&quot; para conservarlos)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Read the limits stored in the module?</source>
        <translation>¿Leer los límites guardados en el módulo?</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Reading limits...</source>
        <translation>Leyendo límites...</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Limits saved in the module</source>
        <translation>Límites guardados en el módulo</translation>
    </message>
    <message>
        <location filename="../../shared/look/uQivoPiezas.cpp" line="+99"/>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <location filename="../../usb/dimmer/main.cpp" line="+41"/>
        <location filename="../../usb/dimmer/uUsbDim.cpp" line="-221"/>
        <source>USB Halvex</source>
        <translation>USB Halvex</translation>
    </message>
    <message>
        <location filename="../../usb/dimmer/uUsbDim.cpp" line="+5"/>
        <source>USB HALVEX</source>
        <translation>USB HALVEX</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>USB Halvex cards</source>
        <translation>Tarjetas USB Halvex</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Card</source>
        <translation>Tarjeta</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Read from card</source>
        <translation>Leer de la tarjeta</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>How to</source>
        <translation>Cómo se usa</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Power can not be higher than Limit.</source>
        <translation>La Potencia no puede superar el Límite.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save limits keeps them in the card.</source>
        <translation>Guardar límites los deja en la tarjeta.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>It works with QIVO open.</source>
        <translation>Funciona con QIVO abierto.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>In card</source>
        <translation>En tarjeta</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Looking for USB Halvex cards...</source>
        <translation>Buscando tarjetas USB Halvex...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No USB Halvex card connected (plug it in: it appears by itself)</source>
        <translation>No hay ninguna tarjeta USB Halvex conectada (conéctala: aparece sola)</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>%1 USB Halvex card(s) found</source>
        <translation>%1 tarjeta(s) USB Halvex encontrada(s)</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Card %1 unplugged</source>
        <translation>Tarjeta %1 desconectada</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Values read from card %1</source>
        <translation>Valores leídos de la tarjeta %1</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Read the values from the card first</source>
        <translation>Lee antes los valores de la tarjeta</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Limits saved in card %1</source>
        <translation>Límites guardados en la tarjeta %1</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Card %1 is plugged in but this user may not open it: install the udev rule %2 and plug it in again</source>
        <translation>La tarjeta %1 está conectada pero este usuario no puede abrirla: instala la regla udev %2 y vuelve a conectarla</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>Card %1 can not be opened: %2</source>
        <translation>No se puede abrir la tarjeta %1: %2</translation>
    </message>
</context>
<context>
    <name>TFormEditor</name>
    <message>
        <location filename="../../emulator/windows/uPanelEditor.cpp" line="+103"/>
        <location filename="../../emulator/windows/uPanelEditorComandos.cpp" line="+516"/>
        <source>The panel %1 %2</source>
        <translation>El panel %1 %2</translation>
    </message>
    <message>
        <location line="+56"/>
        <source>New</source>
        <translation>Nuevo</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>New panel (Ctrl+N)</source>
        <translation>Panel nuevo (Ctrl+N)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open...</source>
        <translation>Abrir...</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Open a panel file (Ctrl+O)</source>
        <translation>Abrir un fichero de panel (Ctrl+O)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Save the panel (Ctrl+S)</source>
        <translation>Guardar el panel (Ctrl+S)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save as...</source>
        <translation>Guardar en</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save the panel in another file (Ctrl+Shift+S)</source>
        <translation>Guardar el panel en otro fichero (Ctrl+Mayús+S)</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../emulator/windows/uPanelEditorGrupo.cpp" line="+168"/>
        <source>Delete</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Delete the selected parts (Delete)</source>
        <translation>Borrar las piezas seleccionadas (Supr)</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../emulator/windows/uPanelEditorGrupo.cpp" line="-1"/>
        <source>Duplicate</source>
        <translation>Duplicar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Duplicate the selected parts (Ctrl+D)</source>
        <translation>Duplicar las piezas seleccionadas (Ctrl+D)</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../emulator/windows/uPanelEditorGrupo.cpp" line="+3"/>
        <source>To front</source>
        <translation>Al frente</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bring the selected parts to the front</source>
        <translation>Traer las piezas seleccionadas al frente</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../emulator/windows/uPanelEditorGrupo.cpp" line="+1"/>
        <source>To back</source>
        <translation>Al fondo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Send the selected parts to the back</source>
        <translation>Enviar las piezas seleccionadas al fondo</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../emulator/windows/uPanelEditorGrupo.cpp" line="+2"/>
        <source>Arrange</source>
        <translation>Ordenar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Arrange the selected parts: align, distribute, make the same size</source>
        <translation>Ordenar las piezas seleccionadas: alinear, distribuir, igualar el tamaño</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Undo</source>
        <translation>Anular</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Undo the last change (Ctrl+Z)</source>
        <translation>Deshacer el último cambio (Ctrl+Z)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Redo the change undone (Ctrl+Y, Ctrl+Shift+Z)</source>
        <translation>Rehacer el cambio deshecho (Ctrl+Y, Ctrl+Mayús+Z)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>XML...</source>
        <translation>XML...</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Edit the whole panel as XML text</source>
        <translation>Editar todo el panel como texto XML</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../emulator/windows/uPanelEditorComandos.cpp" line="-171"/>
        <source>Try it</source>
        <translation>Probar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Try the panel against the card, as in the card window</source>
        <translation>Probar el panel con la tarjeta, como en la ventana de la tarjeta</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Grid</source>
        <translation>Paso</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Grid step that placed and dragged parts snap to</source>
        <translation>Paso de la rejilla a la que se ajustan las piezas colocadas y arrastradas</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>off</source>
        <translation>no</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Click on the panel where the part goes (Esc: cancel).</source>
        <translation>Haz clic en el panel donde va la pieza (Esc: cancelar).</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../../emulator/windows/uPanelEditorComandos.cpp" line="+253"/>
        <source>The XML is not valid: </source>
        <translation>El XML no es válido: </translation>
    </message>
    <message>
        <location line="+45"/>
        <source>LIBRARY</source>
        <translation>BIBLIOTECA</translation>
    </message>
    <message>
        <location line="+26"/>
        <location filename="../../emulator/windows/uPanelEditorComandos.cpp" line="-371"/>
        <source>PANEL</source>
        <translation>PANEL</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Property</source>
        <translation>Propiedad</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Value</source>
        <translation>Valor</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Type a name in the last row to add a property; Delete removes the selected row.</source>
        <translation>Escribe un nombre en la última fila para añadir una propiedad; Supr quita la fila elegida.</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>CARD  (double click: give it to the part)</source>
        <translation>TARJETA  (doble clic: dárselo a la pieza)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Double click: give it to the part selected (Shift: 2nd input of a switch, inner knob of a dual encoder). Nothing selected: adds a part for it.</source>
        <translation>Doble clic: se lo da a la pieza elegida (Mayús: 2.ª entrada de un interruptor, mando interior de un encoder doble). Sin nada elegido: añade una pieza para él.</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Click a part of the library, then click on the panel where it goes.</source>
        <translation>Haz clic en una pieza de la biblioteca y luego en el panel donde va.</translation>
    </message>
    <message>
        <location filename="../../emulator/windows/uPanelEditorComandos.cpp" line="-199"/>
        <source>QIVO Emulator panels (*.panel)</source>
        <translation>Paneles de QIVO Emulator (*.panel)</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Panel editor - </source>
        <translation>Editor de paneles - </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>  (not saved)</source>
        <translation>  (sin guardar)</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <location line="+156"/>
        <source>This property is kept as the file has it; the grid cannot edit its name (XML... can).</source>
        <translation>Esta propiedad se conserva tal como está en el fichero; la tabla no puede editar su nombre (XML... sí).</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>&quot;%1&quot; is not a property name: use only letters, digits, &quot;_&quot;, &quot;-&quot; and &quot;.&quot;.</source>
        <translation>&quot;%1&quot; no es un nombre de propiedad: usa solo letras, dígitos, &quot;_&quot;, &quot;-&quot; y &quot;.&quot;.</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>: click on the panel where it goes (Esc: cancel).</source>
        <translation>: haz clic en el panel donde va (Esc: cancelar).</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Trying the panel: it works as in the card window. &quot;Edit&quot; goes back.</source>
        <translation>Probando el panel: funciona como en la ventana de la tarjeta. &quot;Editar&quot; vuelve.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Editing.</source>
        <translation>Editando.</translation>
    </message>
    <message>
        <location line="+108"/>
        <source>The panel &quot;%1&quot; has changes. Save them?</source>
        <translation>El panel &quot;%1&quot; tiene cambios. ¿Guardarlos?</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>All files (*)</source>
        <translation>Todos los ficheros (*)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Open panel</source>
        <translation>Abrir panel</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Save panel as</source>
        <translation>Guardar panel como</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>It cannot be saved in %1: %2</source>
        <translation>No se puede guardar en %1: %2</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Saved: </source>
        <translation>Guardado: </translation>
    </message>
    <message>
        <location filename="../../emulator/windows/uPanelEditorLista.cpp" line="+29"/>
        <source>--- THE SCRIPT ---</source>
        <translation>--- EL SCRIPT ---</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Display %1  (digits %2..%3)</source>
        <translation>Display %1  (dígitos %2..%3)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Switch %1  (input %2)</source>
        <translation>Interruptor %1  (entrada %2)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Push button %1  (input %2)</source>
        <translation>Pulsador %1  (entrada %2)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Encoder %1  (input %2, type %3)</source>
        <translation>Encoder %1  (entrada %2, tipo %3)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Light %1  (output %2)</source>
        <translation>Luz %1  (salida %2)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Analog %1  (#%2)</source>
        <translation>Analógica %1  (#%2)</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Input %1</source>
        <translation>Entrada %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Output %1</source>
        <translation>Salida %1</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>--- THE CARD: %1 ---</source>
        <translation>--- LA TARJETA: %1 ---</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Digits %1..%2</source>
        <translation>Dígitos %1..%2</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Analog #%1</source>
        <translation>Analógica #%1</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>(no card: open the editor from a card window)</source>
        <translation>(sin tarjeta: abre el editor desde una ventana de tarjeta)</translation>
    </message>
    <message>
        <location filename="../../emulator/windows/uPanelEditorRecupera.cpp" line="+51"/>
        <source>The recovery copy %1 cannot be read: %2</source>
        <translation>No se puede leer la copia de recuperación %1: %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Changes to the panel &quot;%1&quot; that were not saved were kept when the program ended (%2). Restore them?</source>
        <translation>Los cambios del panel &quot;%1&quot; que no se guardaron se conservaron al terminar el programa (%2). ¿Restaurarlos?</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Recovery copy</source>
        <translation>Copia de recuperación</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Discard</source>
        <translation>Descartar</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>The unsaved changes are back; save the panel to keep them.</source>
        <translation>Los cambios sin guardar han vuelto; guarda el panel para conservarlos.</translation>
    </message>
    <message>
        <location filename="../../emulator/windows/uPanelEditorGrupo.cpp" line="-132"/>
        <source>Copied 1 part.</source>
        <translation>Copiada 1 pieza.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Copied %1 parts.</source>
        <translation>Copiadas %1 piezas.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Cut 1 part.</source>
        <translation>Cortada 1 pieza.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Cut %1 parts.</source>
        <translation>Cortadas %1 piezas.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Nothing pasted: %1.</source>
        <translation>No se ha pegado nada: %1.</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Pasted 1 part.</source>
        <translation>Pegada 1 pieza.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Pasted %1 parts.</source>
        <translation>Pegadas %1 piezas.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Warning: the card %1 has no %2.</source>
        <translation>Atención: la tarjeta %1 no tiene %2.</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>Align left</source>
        <translation>Alinear a la izquierda</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Align horizontal centre</source>
        <translation>Centrar en horizontal</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Align right</source>
        <translation>Alinear a la derecha</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Align top</source>
        <translation>Alinear arriba</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Align vertical centre</source>
        <translation>Centrar en vertical</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Align bottom</source>
        <translation>Alinear abajo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Distribute horizontally</source>
        <translation>Distribuir en horizontal</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Distribute vertically</source>
        <translation>Distribuir en vertical</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Make same width</source>
        <translation>Igualar el ancho</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Make same height</source>
        <translation>Igualar el alto</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Cut</source>
        <translation>Cortar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Paste</source>
        <translation>Pegar</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Select all</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>%1 PARTS</source>
        <translation>%1 PIEZAS</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The selected parts differ here; a value typed in is set on all of them.</source>
        <translation>Las piezas seleccionadas difieren aquí; un valor escrito se pone en todas.</translation>
    </message>
</context>
<context>
    <name>TFormEmu</name>
    <message>
        <location filename="../../emulator/app/main.cpp" line="+149"/>
        <location filename="../../emulator/app/uEmulador.cpp" line="+79"/>
        <source>QIVO Emulator</source>
        <translation>Emulador QIVO</translation>
    </message>
    <message>
        <location filename="../../emulator/app/uEmulador.cpp" line="+69"/>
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
        <location line="+16"/>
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
        <location line="+8"/>
        <location line="+2"/>
        <location line="+26"/>
        <source>Record a test...</source>
        <translation>Grabar una prueba...</translation>
    </message>
    <message>
        <location line="-27"/>
        <source>Records what you do on the panels and what QIVO answers as a qivotest scenario</source>
        <translation>Graba lo que hace en los paneles y lo que QIVO responde como un escenario de qivotest</translation>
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
        <location line="+38"/>
        <source>Map warnings</source>
        <translation>Avisos del mapa</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Connect and open the cards at start</source>
        <translation>Conectar y abrir tarjetas al inicio</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>QIVO Emulator %1</source>
        <translation>Emulador QIVO %1</translation>
    </message>
    <message>
        <location line="+75"/>
        <source>Unsaved panel &quot;%1&quot; kept in %2: the panel editor offers it back when the panel is opened.</source>
        <translation>Panel sin guardar &quot;%1&quot; conservado en %2: el editor de paneles lo ofrece al abrir el panel.</translation>
    </message>
</context>
<context>
    <name>TFormTarjeta</name>
    <message>
        <location filename="../../emulator/windows/uEmuTarjeta.cpp" line="+41"/>
        <source>Left click: on / off.  Right button: on while held.</source>
        <translation>Clic izquierdo: activa / desactiva.  Botón derecho: activa mientras se pulsa.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Click the buttons and switches; the mouse wheel turns the knobs (Shift: inner knob).</source>
        <translation>Pulsa botones e interruptores; la rueda del ratón gira los mandos (Mayús: mando interior).</translation>
    </message>
    <message>
        <location line="+134"/>
        <source>How the card is drawn: a panel (QIVO_Panels) or the raw view of its inputs and outputs</source>
        <translation>Cómo se dibuja la tarjeta: un panel (QIVO_Panels) o la vista directa de sus entradas y salidas</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Edit panel</source>
        <translation>Editar panel</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>New</source>
        <translation>Nuevo</translation>
    </message>
    <message>
        <location line="+162"/>
        <source>Not linked with QIVO</source>
        <translation>Sin enlace con QIVO</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Linked. QIVO needs a RELOAD to use it in the script</source>
        <translation>Enlazada. QIVO necesita un RELOAD para usarla en el script</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not used: its IDX is taken by another card</source>
        <translation>Sin uso: otra tarjeta ocupa su IDX</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Linked, without IDX: the script does not use it</source>
        <translation>Enlazada, sin IDX: el script no la usa</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Linked with QIVO</source>
        <translation>Enlazada con QIVO</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>QIVO device %1</source>
        <translation>Device QIVO %1</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Raw view (inputs, outputs, digits)</source>
        <translation>Vista directa (entradas, salidas, dígitos)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Panel: %1   (%2)</source>
        <translation>Panel: %1   (%2)</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>The panel %1 %2</source>
        <translation>El panel %1 %2</translation>
    </message>
    <message>
        <location filename="../../emulator/windows/uEmuTarjetaCrudo.cpp" line="+65"/>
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
        <location line="+48"/>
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
        <location line="+89"/>
        <source>OUTPUTS</source>
        <translation>SALIDAS</translation>
    </message>
    <message>
        <location line="-48"/>
        <source>DISPLAYS</source>
        <translation>DISPLAYS</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>OTHER OUTPUTS</source>
        <translation>OTRAS SALIDAS</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Nothing yet: what QIVO sends to this card is shown here.</source>
        <translation>Nada todavía: aquí se ve lo que QIVO envía a esta tarjeta.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Input %1</source>
        <translation>Entrada %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Analog input #%1 = %2</source>
        <translation>Entrada analógica #%1 = %2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Key %1</source>
        <translation>Tecla %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Output %1</source>
        <translation>Salida %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Digit %1</source>
        <translation>Dígito %1</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>  (not in the script)</source>
        <translation>  (no está en el script)</translation>
    </message>
    <message>
        <location filename="../../emulator/windows/uEmuTarjetaPantalla.cpp" line="+183"/>
        <source>--panel %1: DEVICE is a card&apos;s device number</source>
        <translation>--panel %1: DEVICE es el número de dispositivo de una tarjeta</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>--panel %1: no screen after @</source>
        <translation>--panel %1: falta la pantalla tras @</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>--panel: there is no card with device %1</source>
        <translation>--panel: no hay ninguna tarjeta con el dispositivo %1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>--panel: %1 shows no panel</source>
        <translation>--panel: %1 no muestra ningún panel</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>--panel: no screen %1; the primary screen is used</source>
        <translation>--panel: no hay pantalla %1; se usa la principal</translation>
    </message>
    <message>
        <location line="+156"/>
        <source>Panel alone</source>
        <translation>Panel solo</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Full screen on</source>
        <translation>Pantalla completa en</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Record a test...</source>
        <translation>Grabar una prueba...</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Back to the window</source>
        <translation>Volver a la ventana</translation>
    </message>
</context>
<context>
    <name>TGrabacionEmu</name>
    <message>
        <location filename="../../emulator/app/uGrabacionEmu.cpp" line="+34"/>
        <source>Recording a test: work the panels, then Stop</source>
        <translation>Grabando una prueba: use los paneles y luego Parar</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Recording cancelled</source>
        <translation>Grabación cancelada</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Test saved to %1</source>
        <translation>Prueba guardada en %1</translation>
    </message>
</context>
<context>
    <name>TMapaSim</name>
    <message>
        <location filename="../../tools/sim/uSimMapa.cpp" line="+118"/>
        <source>it is not a script map (its first line is not QIVOMAP;)</source>
        <translation>no es un mapa de script (su primera línea no es QIVOMAP;)</translation>
    </message>
</context>
<context>
    <name>TModuloSim</name>
    <message>
        <location filename="../../tools/sim/uSimModulos.cpp" line="+47"/>
        <source>read: answers %1</source>
        <translation>lectura: responde %1</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+138"/>
        <source>limits saved: %1</source>
        <translation>límites guardados: %1</translation>
    </message>
    <message>
        <location line="-136"/>
        <source>set: %1</source>
        <translation>fijado: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+140"/>
        <source>unknown command %1 ignored</source>
        <translation>orden desconocida %1 ignorada</translation>
    </message>
    <message>
        <location line="-134"/>
        <source>limits %1, power %2 (saved limits %3)</source>
        <translation>límites %1, potencia %2 (límites guardados %3)</translation>
    </message>
    <message>
        <location line="+104"/>
        <source>positions</source>
        <translation>posiciones</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>lower limits</source>
        <translation>límites inferiores</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>upper limits</source>
        <translation>límites superiores</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 of servos %2-%3: %4</source>
        <translation>%1 de los servos %2-%3: %4</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>read limits: answers %1</source>
        <translation>lectura de límites: responde %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>selected by a tool</source>
        <translation>elegido por una herramienta</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>reverse: %1</source>
        <translation>inversión: %1</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>lower %1 | upper %2 | reversed %3</source>
        <translation>inferior %1 | superior %2 | invertidos %3</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>none</source>
        <translation>ninguno</translation>
    </message>
</context>
<context>
    <name>TOrdenes</name>
    <message>
        <location filename="../../shared/sistema/uQivoOrdenes.cpp" line="+96"/>
        <source>Show this help and end.</source>
        <translation>Muestra esta ayuda y termina.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Show the version of the program, of the suite and of Qt, and end.</source>
        <translation>Muestra la versión del programa, de la suite y de Qt, y termina.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Language of the texts: es (Spanish) or en (English) (default: the environment variable QIVO_LANG, else Spanish on a Spanish system and English on any other).</source>
        <translation>Idioma de los textos: es (español) o en (inglés) (por defecto: la variable de entorno QIVO_LANG; si no, español en un sistema en español e inglés en cualquier otro).</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>%1: %2 (%1 --help lists the options)</source>
        <translation>%1: %2 (%1 --help lista las opciones)</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>unknown option %1</source>
        <translation>opción desconocida %1</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>option %1 needs a value %2</source>
        <translation>la opción %1 necesita un valor %2</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>option %1 takes no value</source>
        <translation>la opción %1 no lleva valor</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>--lang takes en or es, not &quot;%1&quot;</source>
        <translation>--lang admite en o es, no &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Usage:</source>
        <translation>Uso:</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Arguments:</source>
        <translation>Argumentos:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Options:</source>
        <translation>Opciones:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>-platform NAME, -style NAME, -reverse, ...</source>
        <translation>-platform NAME, -style NAME, -reverse, ...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Qt&apos;s own options for the window system are taken too.</source>
        <translation>También se aceptan las opciones propias de Qt para el sistema de ventanas.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The program ran and ended normally, or showed its help or version.</source>
        <translation>El programa se ejecutó y terminó con normalidad, o mostró su ayuda o su versión.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>A mistake on the command line: an unknown option, a missing or bad value, an argument too many, or a file it names that cannot be read.</source>
        <translation>Un error en la línea de órdenes: una opción desconocida, un valor que falta o no vale, un argumento de más o un fichero que nombra y no se puede leer.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Exit status</source>
        <translation>Estado de salida</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Example:</source>
        <translation>Ejemplo:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Examples:</source>
        <translation>Ejemplos:</translation>
    </message>
    <message>
        <location line="+11"/>
        <source> (built with %1)</source>
        <translation> (compilado con %1)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>QIVO suite %1</source>
        <translation>suite QIVO %1</translation>
    </message>
    <message>
        <location filename="../../emulator/app/main.cpp" line="-58"/>
        <location filename="../../shared/sistema/uQivoOrdenes.cpp" line="-84"/>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>argumento inesperado &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>TPaginasWeb</name>
    <message>
        <location filename="../../emulator/web/uWebPaginas.cpp" line="+55"/>
        <source>Connecting...</source>
        <translation>Conectando...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The emulator has lost QIVO: this panel is not live. Taps do nothing.</source>
        <translation>El emulador ha perdido QIVO: este panel no está activo. Tocarlo no hace nada.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This card is not linked to QIVO: this panel is not live. Taps do nothing.</source>
        <translation>Esta tarjeta no está enlazada con QIVO: este panel no está activo. Tocarlo no hace nada.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The emulator cannot be reached (for %1 s). Trying again... Taps do nothing.</source>
        <translation>No se llega al emulador (desde hace %1 s). Reintentando... Tocarlo no hace nada.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The access code changed: scan the QR code in the emulator&apos;s window again.</source>
        <translation>El código de acceso ha cambiado: vuelve a escanear el código QR de la ventana del emulador.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The emulator has too many panel views open (%1). Trying again in a while...</source>
        <translation>El emulador tiene demasiadas vistas de paneles abiertas (%1). Se reintentará dentro de un rato...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The panel was closed: %1</source>
        <translation>El panel se cerró: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This browser cannot show live panels (it has no WebSocket). Use a newer browser.</source>
        <translation>Este navegador no puede mostrar paneles en vivo (no tiene WebSocket). Usa un navegador más reciente.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Panels</source>
        <translation>Paneles</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Full screen</source>
        <translation>Pantalla completa</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All panels</source>
        <translation>Todos los paneles</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>On the board</source>
        <translation>En el tablero</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open the board</source>
        <translation>Abrir el tablero</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tick two or more panels to show them together.</source>
        <translation>Marca dos o más paneles para verlos juntos.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No linked card has a panel yet.</source>
        <translation>Ninguna tarjeta enlazada tiene panel todavía.</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>QIVO Emulator panels</source>
        <translation>Paneles de QIVO Emulator</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>QIVO panels</source>
        <translation>Paneles QIVO</translation>
    </message>
</context>
<context>
    <name>TPanelesPedidos</name>
    <message>
        <location filename="../../emulator/app/uPanelesPedidos.cpp" line="+32"/>
        <source>--panel %1: %2 full screen on %3</source>
        <translation>--panel %1: %2 a pantalla completa en %3</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--panel %1: %2 alone in its window</source>
        <translation>--panel %1: %2 solo en su ventana</translation>
    </message>
</context>
<context>
    <name>TPlantilla</name>
    <message>
        <location filename="../../emulator/panels/uPanelCatalogo.cpp" line="+62"/>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+4"/>
        <source>Displays</source>
        <translation>Displays</translation>
    </message>
    <message>
        <location line="-19"/>
        <source>7-segment, 6 digits, amber</source>
        <translation>7 segmentos, 6 dígitos, ámbar</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>7-segment, 5 digits, amber</source>
        <translation>7 segmentos, 5 dígitos, ámbar</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>7-segment, 4 digits, green</source>
        <translation>7 segmentos, 4 dígitos, verde</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>7-segment, 3 digits, amber</source>
        <translation>7 segmentos, 3 dígitos, ámbar</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>7-segment, 1 digit</source>
        <translation>7 segmentos, 1 dígito</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>7-segment, small (VORDA), 3 digits</source>
        <translation>7 segmentos, pequeño (VORDA), 3 dígitos</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+4"/>
        <source>Push buttons</source>
        <translation>Pulsadores</translation>
    </message>
    <message>
        <location line="-27"/>
        <source>Airbus, light bar (green)</source>
        <translation>Airbus, barra de luz (verde)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Airbus, light bar (white)</source>
        <translation>Airbus, barra de luz (blanca)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Airbus, no light</source>
        <translation>Airbus, sin luz</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Airbus, guarded</source>
        <translation>Airbus, con tapa</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Boeing, lit face</source>
        <translation>Boeing, cara iluminada</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Round, with light ring</source>
        <translation>Redondo, con anillo de luz</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Key (MURVEL / keyboard)</source>
        <translation>Tecla (MURVEL / teclado)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Transfer (radio)</source>
        <translation>Transferencia (radio)</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+4"/>
        <source>Switches</source>
        <translation>Interruptores</translation>
    </message>
    <message>
        <location line="-19"/>
        <source>Toggle, 2 positions</source>
        <translation>Palanca, 2 posiciones</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Toggle, 3 positions</source>
        <translation>Palanca, 3 posiciones</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Rotary knob ON / OFF (Airbus)</source>
        <translation>Mando giratorio ON / OFF (Airbus)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Rocker</source>
        <translation>Basculante</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Selector, 3 positions</source>
        <translation>Selector, 3 posiciones</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Selector, 5 positions</source>
        <translation>Selector, 5 posiciones</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+3"/>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+3"/>
        <source>Encoders</source>
        <translation>Encoders</translation>
    </message>
    <message>
        <location line="-17"/>
        <source>Knob, encoder</source>
        <translation>Mando, encoder</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Knob, encoder with push button</source>
        <translation>Mando, encoder con pulsador</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Thumbwheel (VORDA V/S)</source>
        <translation>Ruedecilla (VORDA V/S)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Selector with push button</source>
        <translation>Selector con pulsador</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Small knob, encoder</source>
        <translation>Mando pequeño, encoder</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Dual concentric (radio)</source>
        <translation>Doble concéntrico (radio)</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+4"/>
        <source>Lights</source>
        <translation>Luces</translation>
    </message>
    <message>
        <location line="-19"/>
        <source>LED, green</source>
        <translation>LED, verde</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>LED, amber</source>
        <translation>LED, ámbar</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>LED, red</source>
        <translation>LED, rojo</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Annunciator (text)</source>
        <translation>Avisador (texto)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Annunciator, white (SEL)</source>
        <translation>Avisador, blanco (SEL)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Light bar</source>
        <translation>Barra de luz</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+3"/>
        <location line="+4"/>
        <source>Analog</source>
        <translation>Analógicos</translation>
    </message>
    <message>
        <location line="-6"/>
        <source>Potentiometer, knob</source>
        <translation>Potenciómetro, mando</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Slider, vertical</source>
        <translation>Deslizador, vertical</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Slider, horizontal</source>
        <translation>Deslizador, horizontal</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+4"/>
        <source>Indicators</source>
        <translation>Indicadores</translation>
    </message>
    <message>
        <location line="-19"/>
        <source>Servo (needle)</source>
        <translation>Servo (aguja)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>DC motor (needle)</source>
        <translation>Motor CC (aguja)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Stepper (dial)</source>
        <translation>Paso a paso (esfera)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Relay (light)</source>
        <translation>Relé (luz)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Config channel (number)</source>
        <translation>Canal de config. (número)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Compass card</source>
        <translation>Rosa de los vientos</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+4"/>
        <location line="+4"/>
        <source>Decoration</source>
        <translation>Decoración</translation>
    </message>
    <message>
        <location line="-15"/>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Text, small grey</source>
        <translation>Texto, pequeño gris</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Frame</source>
        <translation>Marco</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Frame with title</source>
        <translation>Marco con título</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Image (photo of the panel)</source>
        <translation>Imagen (foto del panel)</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+11"/>
        <location line="+6"/>
        <location line="+5"/>
        <source>Radios</source>
        <translation>Radios</translation>
    </message>
    <message>
        <location line="-21"/>
        <source>Radio: active + transfer + standby (6 digits)</source>
        <translation>Radio: activa + transferencia + reserva (6 dígitos)</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Radio 737: 2 displays (5 digits) + transfer</source>
        <translation>Radio 737: 2 displays (5 dígitos) + transferencia</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Radio: dual knob with labels</source>
        <translation>Radio: mando doble con rótulos</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Mode buttons row (VHF1 VHF2 VHF3)</source>
        <translation>Fila de botones de modo (VHF1 VHF2 VHF3)</translation>
    </message>
</context>
<context>
    <name>TQivomap</name>
    <message>
        <location filename="../../tools/qivomap/uQivomap.cpp" line="+199"/>
        <source>no command given</source>
        <translation>no se ha dado ninguna orden</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>unknown command %1</source>
        <translation>orden desconocida %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 takes one file, %2 given</source>
        <translation>%1 admite un fichero, se han dado %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 takes two files, %2 given</source>
        <translation>%1 admite dos ficheros, se han dado %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--var and --file belong to the show command</source>
        <translation>--var y --file son de la orden show</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>--var and --file cannot be used together</source>
        <translation>--var y --file no se pueden usar juntas</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>--var needs a variable number, not &apos;%1&apos;</source>
        <translation>--var necesita un número de variable, no &apos;%1&apos;</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>--file needs a file name</source>
        <translation>--file necesita un nombre de fichero</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+118"/>
        <source>%1: no such file</source>
        <translation>%1: no existe ese fichero</translation>
    </message>
    <message>
        <location line="-116"/>
        <source>%1: is a folder, not a map file</source>
        <translation>%1: es una carpeta, no un fichero de mapa</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+119"/>
        <source>%1: cannot be read</source>
        <translation>%1: no se puede leer</translation>
    </message>
    <message>
        <location line="-111"/>
        <source>%1: not a script map (its first line does not begin with &quot;QIVOMAP;&quot;)</source>
        <translation>%1: no es un mapa de script (su primera línea no empieza por &quot;QIVOMAP;&quot;)</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>%1: variables %2, files %3, usage warnings %4</source>
        <translation>%1: variables %2, ficheros %3, avisos de uso %4</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>%1 -&gt; %2: numbers changed %3, added %4, removed %5</source>
        <translation>%1 -&gt; %2: números cambiados %3, añadidas %4, quitadas %5</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>%1: is a folder, not a compiled script</source>
        <translation>%1: es una carpeta, no un script compilado</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>%1 belongs to %2</source>
        <translation>%1 es de %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 does not match %2 (compiled again without map?)</source>
        <translation>%1 no corresponde a %2 (¿compilado de nuevo sin mapa?)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>no map beside %1 (looked for %2)</source>
        <translation>no hay mapa junto a %1 (se buscó %2)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 cannot be read: it is not a script map</source>
        <translation>%1 no se puede leer: no es un mapa de script</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>script CRC-32 %1 (%2 bytes), map records %3</source>
        <translation>CRC-32 del script %1 (%2 bytes), el mapa registra %3</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>CRC-32 %1 (%2 bytes)</source>
        <translation>CRC-32 %1 (%2 bytes)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>nothing</source>
        <translation>nada</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>%1: no variable %2</source>
        <translation>%1: no hay variable %2</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>%1: no source file %2; the map names no files</source>
        <translation>%1: no hay fichero fuente %2; el mapa no nombra ficheros</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1: no source file %2; its files are %3</source>
        <translation>%1: no hay fichero fuente %2; sus ficheros son %3</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Number</source>
        <translation>Número</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Link</source>
        <translation>Enlace</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>I/O</source>
        <translation>E/S</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Origin</source>
        <translation>Origen</translation>
    </message>
    <message>
        <location filename="../../emulator/map/uQivoMapa.cpp" line="+372"/>
        <location filename="../../tools/qivomap/uQivomap.cpp" line="+1"/>
        <source>Var 0000 (all scripts)</source>
        <translation>Var 0000 (todos los scripts)</translation>
    </message>
    <message>
        <location filename="../../tools/qivomap/uQivomap.cpp" line="-338"/>
        <source>Checks the script maps (.map) that the QIVO compiler writes beside compiled scripts (.ssi).</source>
        <translation>Comprueba los mapas de script (.map) que el compilador de QIVO escribe junto a los scripts compilados (.ssi).</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The result as JSON on standard output.</source>
        <translation>El resultado como JSON en la salida estándar.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>show: only variable N (12 or V0012).</source>
        <translation>show: solo la variable N (12 o V0012).</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>show: only the variables of the source file NAME.</source>
        <translation>show: solo las variables del fichero fuente NAME.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Commands</source>
        <translation>Órdenes</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Warns about card and FSUIPC resources that variables of more than one source file claim at once, one warning per group of variables, then a summary line.</source>
        <translation>Avisa de los recursos de tarjeta y de FSUIPC que reclaman a la vez variables de más de un fichero fuente, un aviso por grupo de variables, y después una línea de resumen.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Every variable whose number changed from OLD to NEW, then the variables added (+) and removed (-); source paths of OLD that are relative are read as if OLD lay beside NEW.</source>
        <translation>Cada variable cuyo número cambió de OLD a NEW, y después las variables añadidas (+) y quitadas (-); las rutas de fuentes relativas de OLD se leen como si OLD estuviera junto a NEW.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Whether the map beside SCRIPT belongs to it, with both CRC-32 checksums.</source>
        <translation>Si el mapa que hay junto a SCRIPT le pertenece, con las dos sumas CRC-32.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The variables as a table, or only variable N, or only those of the source file NAME.</source>
        <translation>Las variables como tabla, o solo la variable N, o solo las del fichero fuente NAME.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Clean.</source>
        <translation>Sin avisos.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Warnings found (check: shared resources, diff: changed numbers, verify: the map belongs to another script).</source>
        <translation>Se encontraron avisos (check: recursos compartidos, diff: números cambiados, verify: el mapa pertenece a otro script).</translation>
    </message>
</context>
<context>
    <name>TRedPaneles</name>
    <message>
        <location filename="../../emulator/app/uRedPaneles.cpp" line="+51"/>
        <source>Panels on the network</source>
        <translation>Paneles en la red</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Shows the cards&apos; panels in any browser of the network, to use them on a tablet</source>
        <translation>Muestra los paneles de las tarjetas en cualquier navegador de la red, para usarlos en una tableta</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Port</source>
        <translation>Puerto</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>Open on the tablet (or scan the code):</source>
        <translation>Abra en la tableta (o escanee el código):</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Access code:</source>
        <translation>Código de acceso:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>New code</source>
        <translation>Código nuevo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Makes a new access code and disconnects every browser</source>
        <translation>Crea un código de acceso nuevo y desconecta todos los navegadores</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Panels on the network at %1</source>
        <translation>Paneles en la red en %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Web: port %1: %2</source>
        <translation>Web: puerto %1: %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Panels on the network stopped</source>
        <translation>Paneles en la red detenidos</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>New access code for the panels on the network: every browser was disconnected</source>
        <translation>Código de acceso nuevo para los paneles en la red: se desconectaron todos los navegadores</translation>
    </message>
</context>
<context>
    <name>TResumenLog</name>
    <message>
        <location filename="../../can/log/uCanLogVista.cpp" line="+33"/>
        <source>Announce code %1</source>
        <translation>Anuncio código %1</translation>
    </message>
    <message>
        <location line="+97"/>
        <source>Dir</source>
        <translation>Dir</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Frames</source>
        <translation>Tramas</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rate/s</source>
        <translation>Ritmo/s</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Last</source>
        <translation>Última</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Meaning</source>
        <translation>Significado</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
</context>
<context>
    <name>TRevisionGrabacion</name>
    <message>
        <location filename="../../emulator/app/uRevisionGrabacion.cpp" line="+65"/>
        <location line="+7"/>
        <source>Recorded test</source>
        <translation>Prueba grabada</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>Scenario name</source>
        <translation>Nombre del escenario</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Untick what the test should not do or check:</source>
        <translation>Desmarque lo que la prueba no debe hacer ni comprobar:</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Left out, as they change by themselves: %1</source>
        <translation>Omitidos, porque cambian solos: %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Save as...</source>
        <translation>Guardar como...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Discard</source>
        <translation>Descartar</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>The test cannot be saved to %1: %2</source>
        <translation>No se puede guardar la prueba en %1: %2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Save the test as</source>
        <translation>Guardar la prueba como</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Scenario files (*.qt)</source>
        <translation>Ficheros de escenarios (*.qt)</translation>
    </message>
</context>
<context>
    <name>TServidorWeb</name>
    <message>
        <location filename="../../emulator/web/uWebServidor.cpp" line="+235"/>
        <source>Browser %1 left the panel of %2</source>
        <translation>El navegador %1 dejó el panel de %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Browser %1 left the panel of %2 (%3)</source>
        <translation>El navegador %1 dejó el panel de %2 (%3)</translation>
    </message>
    <message>
        <location line="+161"/>
        <source>No linked card has a panel yet.</source>
        <translation>Ninguna tarjeta enlazada tiene panel todavía.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>QIVO Emulator panels</source>
        <translation>Paneles de QIVO Emulator</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Panels</source>
        <translation>Paneles</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Full screen</source>
        <translation>Pantalla completa</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Connecting...</source>
        <translation>Conectando...</translation>
    </message>
    <message>
        <location filename="../../emulator/web/uWebServidorWs.cpp" line="+42"/>
        <source>Browser %1 opened the panel of %2</source>
        <translation>El navegador %1 abrió el panel de %2</translation>
    </message>
</context>
<context>
    <name>TSesionEmu</name>
    <message>
        <location filename="../../emulator/core/uSesionEmu.cpp" line="+45"/>
        <source>not linked</source>
        <translation>sin enlazar</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>linked, RELOAD QIVO to use it</source>
        <translation>enlazada, RELOAD en QIVO para usarla</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>IDX taken by another card</source>
        <translation>IDX ocupado por otra tarjeta</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>IDX not accepted</source>
        <translation>IDX no aceptado</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>another type in the device table</source>
        <translation>otro tipo en la tabla de devices</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>linked, without IDX</source>
        <translation>enlazada, sin IDX</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>linked</source>
        <translation>enlazada</translation>
    </message>
    <message>
        <location line="+134"/>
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
        <location line="+59"/>
        <source>&quot;%1&quot; not found</source>
        <translation>No se encuentra &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Connecting to QIVO %1 (%2)</source>
        <translation>Conectando con QIVO %1 (%2)</translation>
    </message>
    <message>
        <location line="+18"/>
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
        <location line="+47"/>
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
        <location line="+45"/>
        <source>Searching QIVO 9.1 (port %1): the ones that answer go to the list of QIVO</source>
        <translation>Buscando QIVO 9.1 (puerto %1): los que respondan irán a la lista de QIVO</translation>
    </message>
    <message>
        <location line="+56"/>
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
        <location line="+3"/>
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
        <location line="-19"/>
        <location line="+21"/>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not connected. Choose the QIVO and press Connect.</source>
        <translation>Sin conexión. Elige el QIVO y pulsa Conectar.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Reload QIVO (%1)</source>
        <translation>Recargar (%1)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Reload QIVO</source>
        <translation>Recargar QIVO</translation>
    </message>
    <message>
        <location filename="../../emulator/core/uSesionEmuMapa.cpp" line="+94"/>
        <source>Script map: %1 variables</source>
        <translation>Mapa del script: %1 variables</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Script map: %1 variables, %2 usage warnings</source>
        <translation>Mapa del script: %1 variables, %2 avisos de uso</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Map warnings: there is no script map</source>
        <translation>Avisos del mapa: no hay mapa del script</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Map warnings: none, no card resource is claimed by more than one script file</source>
        <translation>Avisos del mapa: ninguno, ningún recurso de tarjeta lo usa más de un fichero del script</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Map warnings (%1):</source>
        <translation>Avisos del mapa (%1):</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>... and %1 more: qivomap check &quot;%2&quot; lists them all</source>
        <translation>... y %1 más: qivomap check &quot;%2&quot; los lista todos</translation>
    </message>
    <message>
        <location line="+65"/>
        <source>*** Script map refused: %1 chunks of up to %2 bytes pass the limit of 64 MiB</source>
        <translation>*** Mapa del script rechazado: %1 trozos de hasta %2 bytes superan el límite de 64 MiB</translation>
    </message>
    <message>
        <location filename="../../emulator/core/uSesionEmu.cpp" line="-27"/>
        <source>Looking up %1...</source>
        <translation>Buscando la dirección de %1...</translation>
    </message>
</context>
<context>
    <name>TSimCan</name>
    <message numerus="yes">
        <location filename="../../tools/sim/uSimCan.cpp" line="+130"/>
        <source>Ignored a datagram of %n byte(s) from %1: not a CAN frame</source>
        <translation>
            <numerusform>Ignorado un datagrama de %n byte de %1: no es una trama CAN</numerusform>
            <numerusform>Ignorado un datagrama de %n bytes de %1: no es una trama CAN</numerusform>
        </translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Tool at %1 joins the bus</source>
        <translation>La herramienta en %1 se une al bus</translation>
    </message>
    <message numerus="yes">
        <location line="+9"/>
        <source>Search from %1: %n module(s) announce themselves</source>
        <translation>
            <numerusform>Búsqueda desde %1: se anuncia %n módulo</numerusform>
            <numerusform>Búsqueda desde %1: se anuncian %n módulos</numerusform>
        </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Ignored a frame from %1 with direction code %2</source>
        <translation>Ignorada una trama de %1 con código de dirección %2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>No module %1 of type %2 on the bus: frame from %3 ignored</source>
        <translation>No hay módulo %1 de tipo %2 en el bus: trama de %3 ignorada</translation>
    </message>
    <message numerus="yes">
        <location line="+58"/>
        <source>Traffic done: %n frame(s) sent in %1 s</source>
        <translation>
            <numerusform>Tráfico terminado: %n trama enviada en %1 s</numerusform>
            <numerusform>Tráfico terminado: %n tramas enviadas en %1 s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+72"/>
        <source>Replay done: %n frame(s) sent in %1 s</source>
        <translation>
            <numerusform>Reproducción terminada: %n trama enviada en %1 s</numerusform>
            <numerusform>Reproducción terminada: %n tramas enviadas en %1 s</numerusform>
        </translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Commands:</source>
        <translation>Órdenes:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>  list                        the modules on the bus and what they hold</source>
        <translation>  list                        los módulos del bus y lo que guardan</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>  add dimmer|servos [DEVICE]  a new module (DEVICE as the tools show it, e.g. 5003)</source>
        <translation>  add dimmer|servos [DEVICE]  un módulo nuevo (DEVICE como lo muestran las herramientas, p. ej. 5003)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>  remove DEVICE               take every module of that number off the bus (the tools lose it)</source>
        <translation>  remove DEVICE               quita del bus todos los módulos de ese número (las herramientas lo pierden)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>  announce                    every module announces itself now</source>
        <translation>  announce                    todos los módulos se anuncian ahora</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>  quit                        end the stand-in</source>
        <translation>  quit                        termina el simulador</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>No module on the bus</source>
        <translation>No hay ningún módulo en el bus</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+20"/>
        <source>Usage: %1</source>
        <translation>Uso: %1</translation>
    </message>
    <message>
        <location line="-19"/>
        <location line="+19"/>
        <source> (DEVICE 5000..70535)</source>
        <translation> (DEVICE 5000..70535)</translation>
    </message>
    <message>
        <location line="-8"/>
        <source>There is already such a module with number %1</source>
        <translation>Ya hay un módulo así con el número %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 added</source>
        <translation>%1 añadido</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>No module %1 on the bus</source>
        <translation>No hay módulo %1 en el bus</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Module %1 taken off the bus</source>
        <translation>Módulo %1 quitado del bus</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unknown command &quot;%1&quot;: type help for the list of commands</source>
        <translation>Orden desconocida &quot;%1&quot;: escribe help para ver la lista de órdenes</translation>
    </message>
    <message>
        <location line="-100"/>
        <source>%1: %2 s without a frame in the capture, replayed as %3 s</source>
        <translation>%1: %2 s sin tramas en la captura, reproducidos como %3 s</translation>
    </message>
</context>
<context>
    <name>TSimQivo</name>
    <message numerus="yes">
        <location filename="../../tools/sim/uSimQivo.cpp" line="+47"/>
        <source>Ignored %n datagram(s) longer than 8192 bytes</source>
        <translation>
            <numerusform>Ignorado %n datagrama de más de 8192 bytes</numerusform>
            <numerusform>Ignorados %n datagramas de más de 8192 bytes</numerusform>
        </translation>
    </message>
    <message>
        <location line="+38"/>
        <source>*** The map names no script CRC (ssi_crc): the emulator cannot use it, so it is not offered</source>
        <translation>*** El mapa no indica el CRC del script (ssi_crc): el emulador no puede usarlo, así que no se ofrece</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>*** UDP: %1</source>
        <translation>*** UDP: %1</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Emulator at %1 talks to us</source>
        <translation>El emulador en %1 nos habla</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>%1 asks which cards are missing: %2</source>
        <translation>%1 pregunta qué tarjetas faltan: %2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 asks to reload the script: done (nothing to reload here)</source>
        <translation>%1 pide recargar el script: hecho (aquí no hay nada que recargar)</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+20"/>
        <location line="+24"/>
        <location line="+217"/>
        <location line="+31"/>
        <source>Ignored from %1: %2</source>
        <translation>Ignorado de %1: %2</translation>
    </message>
    <message>
        <location line="-280"/>
        <source>%1 is %2: asking for its devices</source>
        <translation>%1 es %2: se piden sus devices</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>Linked %1 (QIVO device %2) of %3</source>
        <translation>Enlazada %1 (device QIVO %2) de %3</translation>
    </message>
    <message>
        <location line="+106"/>
        <source>Ignored from %1 (no linked card of that device): %2</source>
        <translation>Ignorado de %1 (ninguna tarjeta enlazada con ese device): %2</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>%1: input %2 %3%4</source>
        <translation>%1: entrada %2 %3%4</translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../../tools/sim/uSimQivoOrdenes.cpp" line="+54"/>
        <location line="+117"/>
        <source>on</source>
        <translation>activa</translation>
    </message>
    <message>
        <location line="+0"/>
        <location filename="../../tools/sim/uSimQivoOrdenes.cpp" line="-117"/>
        <location line="+117"/>
        <source>off</source>
        <translation>inactiva</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>%1: encoder on input %2 %3, count %4%5</source>
        <translation>%1: encoder en la entrada %2 %3, cuenta %4%5</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>up</source>
        <translation>arriba</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>down</source>
        <translation>abajo</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>%1: state of %2 inputs, %3 on</source>
        <translation>%1: estado de %2 entradas, %3 activas</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>%1: analog input %2 = %3%4</source>
        <translation>%1: entrada analógica %2 = %3%4</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>%1: key %2%3</source>
        <translation>%1: tecla %2%3</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Ignored from %1 (no such map chunk here): %2</source>
        <translation>Ignorado de %1 (aquí no hay ese trozo del mapa): %2</translation>
    </message>
    <message numerus="yes">
        <location line="+7"/>
        <source>Sending the script map to %1 in %n chunk(s)</source>
        <translation>
            <numerusform>Enviando el mapa del script a %1 en %n trozo</numerusform>
            <numerusform>Enviando el mapa del script a %1 en %n trozos</numerusform>
        </translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Device %1</source>
        <translation>Device %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 removed by the emulator</source>
        <translation>%1 quitada por el emulador</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1: the emulator ended the link</source>
        <translation>%1: el emulador terminó el enlace</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Emulator at %1 is silent: forgotten</source>
        <translation>El emulador en %1 está callado: olvidado</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>*** The map file %1 changed but cannot be used (%2): the previous map is still offered</source>
        <translation>*** El fichero de mapa %1 ha cambiado pero no se puede usar (%2): se sigue ofreciendo el mapa anterior</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The map file changed: CRC %1, fingerprint %2</source>
        <translation>El fichero de mapa ha cambiado: CRC %1, huella %2</translation>
    </message>
    <message numerus="yes">
        <location line="+7"/>
        <source>MAP:NEW; sent to %n emulator(s)</source>
        <translation>
            <numerusform>MAP:NEW; enviado a %n emulador</numerusform>
            <numerusform>MAP:NEW; enviado a %n emuladores</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../tools/sim/uSimQivoOrdenes.cpp" line="-145"/>
        <source>Commands:</source>
        <translation>Órdenes:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>  out DEVICE OUTPUT VALUE    set an output of a card (VALUE 1 lights it, 0 puts it out)</source>
        <translation>  out DEVICE OUTPUT VALUE    fija una salida de una tarjeta (VALUE 1 la enciende, 0 la apaga)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>  digits DEVICE FIRST TEXT   show TEXT on the digits from FIRST up, its last character on FIRST (0-9, - and _, b for a blank)</source>
        <translation>  digits DEVICE FIRST TEXT   muestra TEXT en los dígitos desde FIRST, su último carácter en FIRST (0-9, - y _, b para un blanco)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>  send MESSAGE               send a message as it stands to every emulator</source>
        <translation>  send MESSAGE               envía un mensaje tal cual a todos los emuladores</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>  missing ITEMS              answer MISSING with these items (type,IDX,cards,device;...) and send them now; missing map: answer from the map again</source>
        <translation>  missing ITEMS              responde a MISSING con estos elementos (type,IDX,cards,device;...) y los envía ya; missing map: responde de nuevo desde el mapa</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>  mapnew                     tell the emulators that the script map changed (MAP:NEW;)</source>
        <translation>  mapnew                     avisa a los emuladores de que el mapa del script ha cambiado (MAP:NEW;)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>  unlink DEVICE              end the link of a card (STOPDEVICE)</source>
        <translation>  unlink DEVICE              termina el enlace de una tarjeta (STOPDEVICE)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>  link DEVICE                link a card again (LINKDEVICE)</source>
        <translation>  link DEVICE                enlaza de nuevo una tarjeta (LINKDEVICE)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>  loopback on|off            answer inputs with outputs and digits, or not</source>
        <translation>  loopback on|off            responde o no a las entradas con salidas y dígitos</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>  list                       the emulators and their linked cards</source>
        <translation>  list                       los emuladores y sus tarjetas enlazadas</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>  quit                       end the stand-in</source>
        <translation>  quit                       termina el simulador</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+82"/>
        <location line="+36"/>
        <source>No emulator is connected</source>
        <translation>No hay ningún emulador conectado</translation>
    </message>
    <message numerus="yes">
        <location line="-116"/>
        <source>Emulator at %1 (%2), %n linked card(s)</source>
        <translation>
            <numerusform>Emulador en %1 (%2), %n tarjeta enlazada</numerusform>
            <numerusform>Emulador en %1 (%2), %n tarjetas enlazadas</numerusform>
        </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>no identity yet</source>
        <translation>aún sin identidad</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Map %1: CRC %2, fingerprint %3, %4 variables</source>
        <translation>Mapa %1: CRC %2, huella %3, %4 variables</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>No script map is offered</source>
        <translation>No se ofrece ningún mapa de script</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+117"/>
        <source>Loop-back is %1</source>
        <translation>Loop-back: %1</translation>
    </message>
    <message>
        <location line="-110"/>
        <location line="+25"/>
        <location line="+10"/>
        <location line="+26"/>
        <location line="+14"/>
        <location line="+22"/>
        <location line="+9"/>
        <source>Usage: %1</source>
        <translation>Uso: %1</translation>
    </message>
    <message>
        <location line="-102"/>
        <source>No linked card has device %1 (list shows them)</source>
        <translation>Ninguna tarjeta enlazada tiene el device %1 (list las muestra)</translation>
    </message>
    <message>
        <location line="+21"/>
        <source> (OUTPUT 0..511)</source>
        <translation> (OUTPUT 0..511)</translation>
    </message>
    <message>
        <location line="+10"/>
        <source> (FIRST 0..255)</source>
        <translation> (FIRST 0..255)</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>&quot;%1&quot; cannot be shown on digits: use 0-9, - and _, b for a blank</source>
        <translation>&quot;%1&quot; no se puede mostrar en dígitos: usa 0-9, - y _, b para un blanco</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>MISSING is answered from the map again</source>
        <translation>MISSING se responde de nuevo desde el mapa</translation>
    </message>
    <message>
        <location line="+6"/>
        <source> (whole numbers; -1 for a device the emulator chooses)</source>
        <translation> (números enteros; -1 para un device que elige el emulador)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 sent; the emulator takes it within 3 s of asking (its &quot;Emulate missing&quot; button gets it from now on)</source>
        <translation>%1 enviado; el emulador lo acepta hasta 3 s después de preguntar (su botón &quot;Emular faltantes&quot; lo recibe desde ahora)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1: link ended</source>
        <translation>%1: enlace terminado</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Unknown command &quot;%1&quot;: type help for the list of commands</source>
        <translation>Orden desconocida &quot;%1&quot;: escribe help para ver la lista de órdenes</translation>
    </message>
</context>
<context>
    <name>TTrelmont</name>
    <message>
        <location filename="../../can/common/uServosCan.cpp" line="+25"/>
        <source>none</source>
        <translation>ninguno</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Limits %1 min %2</source>
        <translation>Límites %1 mín %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Limits %1 max %2</source>
        <translation>Límites %1 máx %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>, reverse %1</source>
        <translation>, inversión %1</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Servo positions %1: %2</source>
        <translation>Posiciones servos %1: %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Servo limits %1 min %2</source>
        <translation>Límites servos %1 mín %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Servo limits %1 max %2</source>
        <translation>Límites servos %1 máx %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Read limits</source>
        <translation>Leer límites</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Select module</source>
        <translation>Seleccionar módulo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Save limits</source>
        <translation>Guardar límites</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reverse %1</source>
        <translation>Invertir %1</translation>
    </message>
</context>
<context>
    <name>USBHalvex</name>
    <message>
        <location filename="../../usb/dimmer/main.cpp" line="-25"/>
        <source>[OPTION]...</source>
        <translation>[OPCIÓN]...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sets up the power and limits of the USB dimmer cards.</source>
        <translation>Ajusta la potencia y los límites de las tarjetas dimmer USB.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The cards plugged in are listed (they appear and go by themselves); the power and limit of each card&apos;s three channels are set live and the limits saved in the card. On Linux the package&apos;s udev rule lets the user at the seat open the cards.</source>
        <translation>Se listan las tarjetas conectadas (aparecen y desaparecen solas); la potencia y el límite de los tres canales de cada tarjeta se ajustan en vivo y los límites se guardan en la tarjeta. En Linux, la regla udev del paquete permite abrir las tarjetas al usuario sentado ante el equipo.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Environment</source>
        <translation>Entorno</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The QIVO server&apos;s window as left,top,right,bottom: the window is placed over it.</source>
        <translation>La ventana del servidor QIVO como izquierda,arriba,derecha,abajo: la ventana se coloca sobre ella.</translation>
    </message>
</context>
<context>
    <name>cansim</name>
    <message>
        <location filename="../../tools/sim/cansim.cpp" line="+32"/>
        <source>A stand-in for the CAN-to-Ethernet gateway with simulated modules: 3-channel dimmers (type 22)
and 16-servo modules (type 30) announce themselves, answer the tools&apos; commands and remember
what they were told. --traffic feeds the bus monitor a stream of frames; --replay sends a saved capture.</source>
        <translation>Un simulador de la pasarela CAN-Ethernet con módulos simulados: los dimmers de 3 canales (tipo 22)
y los módulos de 16 servos (tipo 30) se anuncian, responden a las órdenes de las herramientas y
recuerdan lo que se les dijo. --traffic envía al monitor del bus un flujo de tramas; --replay envía una captura guardada.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>UDP port of the gateway, where the tools send (default 8200; 0: any free port).</source>
        <translation>Puerto UDP de la pasarela, al que envían las herramientas (por defecto 8200; 0: cualquier puerto libre).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Address of the tool the bus goes to (default 127.0.0.1).</source>
        <translation>Dirección de la herramienta a la que va el bus (por defecto 127.0.0.1).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>UDP port of that tool (default 50000). Other tools on that host that send frames are answered too.</source>
        <translation>Puerto UDP de esa herramienta (por defecto 50000). También se responde a otras herramientas de ese equipo que envíen tramas.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Number of dimmer modules (default 1).</source>
        <translation>Número de módulos dimmer (por defecto 1).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Number of servo modules (default 1).</source>
        <translation>Número de módulos de servos (por defecto 1).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Number of the first module as the tools show it (default 5001); the others follow.</source>
        <translation>Número del primer módulo tal como lo muestran las herramientas (por defecto 5001); los demás siguen.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Module code the modules announce, 1..255 (default 1).</source>
        <translation>Código de módulo que anuncian los módulos, 1..255 (por defecto 1).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Modules announce themselves every N ms (default 1000; 0: only when searched).</source>
        <translation>Los módulos se anuncian cada N ms (por defecto 1000; 0: solo cuando se buscan).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Send RATE frames a second of mixed traffic (directions, devices, types) to the tool.</source>
        <translation>Envía a la herramienta RATE tramas por segundo de tráfico variado (direcciones, devices, tipos).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Layout of the traffic frames: peak (36 bytes, default) or canet (13 bytes).</source>
        <translation>Formato de las tramas de tráfico: peak (36 bytes, por defecto) o canet (13 bytes).</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>End after sending N traffic frames.</source>
        <translation>Termina tras enviar N tramas de tráfico.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>End after S seconds of traffic.</source>
        <translation>Termina tras S segundos de tráfico.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Seed of the traffic&apos;s random choices (default 1).</source>
        <translation>Semilla de las elecciones al azar del tráfico (por defecto 1).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Send the frames of a candump log or pcap file to the tool in the file&apos;s own timing.</source>
        <translation>Envía a la herramienta las tramas de un registro candump o de un fichero pcap con los tiempos del propio fichero.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Replay F times faster than the file&apos;s timing (default 1).</source>
        <translation>Reproduce F veces más rápido que los tiempos del fichero (por defecto 1).</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Ended by the quit command, Ctrl+C, a stop by the system or the end of the traffic or replay; or the help or version shown.</source>
        <translation>Terminado con la orden quit, Ctrl+C, una parada del sistema o el fin del tráfico o de la reproducción; o mostrada la ayuda o la versión.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The UDP port cannot be opened.</source>
        <translation>No se puede abrir el puerto UDP.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>--port needs a number 0..65535</source>
        <translation>--port necesita un número 0..65535</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--tool-port needs a number 1..65535</source>
        <translation>--tool-port necesita un número 1..65535</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>--dimmers needs a number 0..100</source>
        <translation>--dimmers necesita un número 0..100</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>--servos needs a number 0..100</source>
        <translation>--servos necesita un número 0..100</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>--device needs a number from 5000 that leaves room for every module below 70536</source>
        <translation>--device necesita un número desde 5000 que deje sitio a todos los módulos por debajo de 70536</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--code needs a number 1..255</source>
        <translation>--code necesita un número 1..255</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--announce needs a number of ms</source>
        <translation>--announce necesita un número de ms</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--seed needs a number 0..4294967295</source>
        <translation>--seed necesita un número 0..4294967295</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--count needs a number of frames, 1 or more</source>
        <translation>--count necesita un número de tramas, 1 o más</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>--traffic needs a rate of frames a second, above 0 and at most 100000</source>
        <translation>--traffic necesita una tasa de tramas por segundo, mayor que 0 y como mucho 100000</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--seconds needs a time above 0</source>
        <translation>--seconds necesita un tiempo mayor que 0</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--layout is peak or canet</source>
        <translation>--layout es peak o canet</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--count and --seconds go with --traffic</source>
        <translation>--count y --seconds van con --traffic</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--layout goes with --traffic or --replay</source>
        <translation>--layout va con --traffic o --replay</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--traffic and --replay cannot go together</source>
        <translation>--traffic y --replay no pueden ir juntos</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--rate-factor goes with --replay</source>
        <translation>--rate-factor va con --replay</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--rate-factor needs a number above 0 and at most 1000000</source>
        <translation>--rate-factor necesita un número mayor que 0 y como mucho 1000000</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+56"/>
        <source>cannot replay %1 (%2)</source>
        <translation>no se puede reproducir %1 (%2)</translation>
    </message>
    <message>
        <location line="-47"/>
        <source>the tool host &quot;%1&quot; is not found</source>
        <translation>no se encuentra el equipo de la herramienta &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>cansim: UDP port %1 cannot be opened (%2); is another gateway stand-in running? Try --port.</source>
        <translation>cansim: no se puede abrir el puerto UDP %1 (%2); ¿hay otro simulador de pasarela en marcha? Prueba --port.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>cansim listening on UDP port %1, bus to %2:%3</source>
        <translation>cansim escuchando en el puerto UDP %1, bus hacia %2:%3</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 on the bus (module code %2)</source>
        <translation>%1 en el bus (código de módulo %2)</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Traffic: %1 frames a second in the %2 layout</source>
        <translation>Tráfico: %1 tramas por segundo en formato %2</translation>
    </message>
    <message numerus="yes">
        <location line="+5"/>
        <source>Replay: %n frame(s) of %1 in the %2 layout</source>
        <translation>
            <numerusform>Reproducción: %n trama de %1 en el formato %2</numerusform>
            <numerusform>Reproducción: %n tramas de %1 en el formato %2</numerusform>
        </translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Type help for the commands</source>
        <translation>Escribe help para ver las órdenes</translation>
    </message>
    <message>
        <location line="-181"/>
        <source>[OPTION]...</source>
        <translation>[OPCIÓN]...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>A stand-in CAN-to-Ethernet gateway with its modules, for trying the CAN tools without a bus.</source>
        <translation>Un sustituto de la pasarela CAN-Ethernet con sus módulos, para probar las herramientas CAN sin bus.</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Replay a longer silence of the capture as S seconds (default 5).</source>
        <translation>Reproducir un silencio más largo de la captura como S segundos (por defecto 5).</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>--max-gap goes with --replay</source>
        <translation>--max-gap va con --replay</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--max-gap needs a time above 0 seconds</source>
        <translation>--max-gap necesita un tiempo de más de 0 segundos</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>cannot replay %1</source>
        <translation>no se puede reproducir %1</translation>
    </message>
</context>
<context>
    <name>qivoemulator</name>
    <message>
        <location filename="../../emulator/app/main.cpp" line="-33"/>
        <source>[OPTION]... [SERVER [PORT]] [/missing]</source>
        <translation>[OPCIÓN]... [SERVER [PORT]] [/missing]</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Emulates the I/O cards of a QIVO cockpit server over UDP.</source>
        <translation>Emula las tarjetas de E/S de un servidor de cabina QIVO por UDP.</translation>
    </message>
    <message>
        <location line="-31"/>
        <source>Open the card of device DEVICE with its panel alone, full screen on SCREEN (a number from 1, or the screen&apos;s name as the card window&apos;s menu lists it); without @SCREEN alone as its window was last left (full screen where it was left full screen). A card that /missing adds is waited for until the server has answered. May be given several times.</source>
        <translation>Abre la tarjeta del dispositivo DEVICE con su panel solo, a pantalla completa en SCREEN (un número desde 1, o el nombre de la pantalla tal como lo lista el menú de la ventana de tarjeta); sin @SCREEN, solo como se dejó su ventana la última vez (a pantalla completa si se dejó así). Una tarjeta que añade /missing se espera hasta que el servidor haya respondido. Puede darse varias veces.</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>The cards are added in the window and kept in the settings; each shows raw views of its inputs, outputs and digits, and front panels drawn in the panel editor. The emulator runs once per user and data folder: a second start hands its server, /missing and --panel to the running one and ends.</source>
        <translation>Las tarjetas se añaden en la ventana y se guardan en los ajustes; cada una muestra vistas en bruto de sus entradas, salidas y dígitos, y paneles frontales dibujados en el editor de paneles. El emulador se ejecuta una vez por usuario y carpeta de datos: un segundo arranque entrega su servidor, /missing y --panel al que ya se ejecuta y termina.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>QIVO server to connect to, by name or address (default: the one of the last run). Without arguments, the emulator connects at start when &quot;Connect and open the cards at start&quot; is ticked.</source>
        <translation>Servidor QIVO al que conectarse, por nombre o dirección (por defecto: el de la última ejecución). Sin argumentos, el emulador se conecta al arrancar si está marcada &quot;Conectar y abrir tarjetas al inicio&quot;.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The server&apos;s UDP port (default 8092).</source>
        <translation>El puerto UDP del servidor (por defecto 8092).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Once the server answers, ask it to emulate the cards its script uses that are not linked (also -missing, in any case).</source>
        <translation>Cuando el servidor responda, pedirle que emule las tarjetas que usa su script y que no están enlazadas (también -missing, en mayúsculas o minúsculas).</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>PORT needs a number 1..65535, not &quot;%1&quot;</source>
        <translation>PORT necesita un número 1..65535, no &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--web needs a port 1..65535, not &quot;%1&quot;</source>
        <translation>--web necesita un puerto 1..65535, no &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Environment</source>
        <translation>Entorno</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Folder that holds the data folder &quot;QIVO Emulator&quot; (settings, map cache, panels) instead of ~/.local/share (%LOCALAPPDATA% on Windows).</source>
        <translation>Carpeta que contiene la carpeta de datos &quot;QIVO Emulator&quot; (ajustes, caché de mapas, paneles) en lugar de ~/.local/share (%LOCALAPPDATA% en Windows).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The QIVO server&apos;s window as left,top,right,bottom: the window is placed over it.</source>
        <translation>La ventana del servidor QIVO como izquierda,arriba,derecha,abajo: la ventana se coloca sobre ella.</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>qivoemulator: the emulator runs already; --web is not handed over (&quot;Panels on the network&quot; in its window sets it)</source>
        <translation>qivoemulator: el emulador ya se ejecuta; --web no se entrega (lo pone &quot;Paneles en la red&quot; en su ventana)</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>A second start handed over: %1</source>
        <translation>Un segundo arranque ha entregado: %1</translation>
    </message>
    <message>
        <location line="-98"/>
        <source>Shows the cards&apos; panels in the browsers of the network on port PORT (default: the one in the settings, else 8093), as &quot;Panels on the network&quot; does, for this run only. The address and its access code are in the main window.</source>
        <translation>Muestra los paneles de las tarjetas en los navegadores de la red en el puerto PORT (por defecto: el de los ajustes, si no 8093), como hace &quot;Paneles en la red&quot;, solo en esta ejecución. La dirección y su código de acceso están en la ventana principal.</translation>
    </message>
</context>
<context>
    <name>qivosim</name>
    <message>
        <location filename="../../tools/sim/qivosim.cpp" line="+26"/>
        <source>A stand-in for the QIVO server: links every card of qivoemulator, hands out a script map,
answers MISSING and lights outputs for inputs (loop-back). Commands on standard input
(type help) set outputs and digits and try the emulator&apos;s other paths.</source>
        <translation>Un simulador del servidor QIVO: enlaza todas las tarjetas de qivoemulator, reparte un mapa de
script, responde a MISSING y enciende salidas por las entradas (loop-back). Las órdenes por la
entrada estándar (escribe help) fijan salidas y dígitos y prueban los demás caminos del emulador.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>UDP port to listen on (default 8092; 0: any free port).</source>
        <translation>Puerto UDP en el que escuchar (por defecto 8092; 0: cualquier puerto libre).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Script map (.map) to offer, with its CRC and fingerprint; a change of the file is announced. Without it, MISSING is answered with a VORDA and a Brovanta.</source>
        <translation>Mapa de script (.map) que ofrecer, con su CRC y su huella; se avisa de los cambios del fichero. Sin él, MISSING se responde con una VORDA y una Brovanta.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Map bytes per chunk, 1..8000 (default 4000).</source>
        <translation>Bytes del mapa por trozo, 1..8000 (por defecto 4000).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Do not answer inputs with outputs and digits.</source>
        <translation>No responder a las entradas con salidas y dígitos.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>No lamp test (every lamp and digit on for 2 s) when a card links.</source>
        <translation>Sin prueba de luces (todas las luces y dígitos encendidos 2 s) al enlazar una tarjeta.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ended by the quit command, Ctrl+C or a stop by the system; or the help or version shown.</source>
        <translation>Terminado con la orden quit, Ctrl+C o una parada del sistema; o mostrada la ayuda o la versión.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The UDP port cannot be opened.</source>
        <translation>No se puede abrir el puerto UDP.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>--port needs a number 0..65535</source>
        <translation>--port necesita un número 0..65535</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--chunk needs a number 1..8000</source>
        <translation>--chunk necesita un número 1..8000</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>cannot read the map %1: %2</source>
        <translation>no se puede leer el mapa %1: %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>qivosim: UDP port %1 cannot be opened (%2); is a QIVO server or another qivosim running? Try --port.</source>
        <translation>qivosim: no se puede abrir el puerto UDP %1 (%2); ¿hay un servidor QIVO u otro qivosim en marcha? Prueba --port.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>qivosim listening on UDP port %1</source>
        <translation>qivosim escuchando en el puerto UDP %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Script map %1: CRC %2, fingerprint %3, %4 variables</source>
        <translation>Mapa de script %1: CRC %2, huella %3, %4 variables</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>No script map: MISSING is answered with a VORDA (IDX 1) and a Brovanta (IDX 0)</source>
        <translation>Sin mapa de script: MISSING se responde con una VORDA (IDX 1) y una Brovanta (IDX 0)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Type help for the commands</source>
        <translation>Escribe help para ver las órdenes</translation>
    </message>
    <message>
        <location line="-70"/>
        <source>[OPTION]...</source>
        <translation>[OPCIÓN]...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>A stand-in QIVO server, for trying qivoemulator without a cockpit.</source>
        <translation>Un servidor QIVO sustituto, para probar qivoemulator sin cabina.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Server name shown by the emulator (default &quot;QIVO simulator&quot;).</source>
        <translation>Nombre del servidor que muestra el emulador (por defecto &quot;QIVO simulator&quot;).</translation>
    </message>
</context>
<context>
    <name>qivotest</name>
    <message>
        <location filename="../../tools/qivotest/main.cpp" line="+37"/>
        <source>--server %1: the port &quot;%2&quot; is not a number 1..65535</source>
        <translation>--server %1: el puerto &quot;%2&quot; no es un número 1..65535</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Runs the scenarios of scenario files against a QIVO server: the cards a file names are emulated
for the run, inputs are set and the outputs, digits and values the script sends back are checked.
The exit status tells how the run went (see below).</source>
        <translation>Ejecuta los escenarios de ficheros de escenarios contra un servidor QIVO: las tarjetas que nombra un fichero se emulan
durante la ejecución, se ponen entradas y se comprueban las salidas, dígitos y valores que devuelve el script.
El estado de salida dice cómo fue la ejecución (ver abajo).</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>QIVO server to link to (default 127.0.0.1:8092; without HOST, this computer).</source>
        <translation>Servidor QIVO con el que enlazar (por defecto 127.0.0.1:8092; sin HOST, este ordenador).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Also write a JUnit XML report to FILE.</source>
        <translation>Escribir además un informe JUnit XML en FILE.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Print the report as JSON instead of text.</source>
        <translation>Mostrar el informe en JSON en lugar de texto.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Run only the scenarios whose name contains TEXT (any case).</source>
        <translation>Ejecutar solo los escenarios cuyo nombre contiene TEXT (sin distinguir mayúsculas).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Print the link&apos;s log on standard error.</source>
        <translation>Mostrar el registro del enlace en la salida de errores.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Scenario files, run in the order given.</source>
        <translation>Ficheros de escenarios, ejecutados en el orden dado.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Every scenario passed.</source>
        <translation>Todos los escenarios pasaron.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>A scenario failed.</source>
        <translation>Falló un escenario.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>A mistake on the command line, a scenario file that cannot be read, or no link with the server.</source>
        <translation>Un error en la línea de órdenes, un fichero de escenarios que no se puede leer, o ningún enlace con el servidor.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Stopped by Ctrl+C or the system; the report so far is written.</source>
        <translation>Detenido con Ctrl+C o por el sistema; se escribe el informe hasta ese punto.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>no scenario file given</source>
        <translation>no se ha dado ningún fichero de escenarios</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>no scenario name contains &quot;%1&quot;</source>
        <translation>ningún nombre de escenario contiene &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>cannot write the JUnit report %1: %2</source>
        <translation>no se puede escribir el informe JUnit %1: %2</translation>
    </message>
    <message>
        <location filename="../../tools/qivotest/uEjecutorPrueba.cpp" line="+191"/>
        <source>cannot open a UDP socket: %1</source>
        <translation>no se puede abrir un socket UDP: %1</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>QIVO server &quot;%1&quot; not found</source>
        <translation>no se encuentra el servidor QIVO &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+79"/>
        <source>QIVO at %1 does not answer (is it running, with Monitor_disable=No?)</source>
        <translation>QIVO en %1 no responde (¿está en marcha, con Monitor_disable=No?)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>QIVO at %1 did not link %2 (%3)</source>
        <translation>QIVO en %1 no ha enlazado %2 (%3)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>QIVO at %1 did not finish sending the script map</source>
        <translation>QIVO en %1 no ha terminado de enviar el mapa del script</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>QIVO at %1 stopped answering (nothing heard for %2 s) at %3</source>
        <translation>QIVO en %1 ha dejado de responder (nada recibido en %2 s) en %3</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>QIVO at %1 refused %2: %3</source>
        <translation>QIVO en %1 ha rechazado %2: %3</translation>
    </message>
    <message numerus="yes">
        <location line="+22"/>
        <source>%n card(s) linked, running the scenarios</source>
        <translation>
            <numerusform>%n tarjeta enlazada, ejecutando los escenarios</numerusform>
            <numerusform>%n tarjetas enlazadas, ejecutando los escenarios</numerusform>
        </translation>
    </message>
    <message>
        <location line="+112"/>
        <source>%1 is an encoder or a keyboard: it has no value to check</source>
        <translation>%1 es un encoder o un teclado: no tiene valor que comprobar</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>to stay %1 for %2</source>
        <translation>que siguiera %1 durante %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+7"/>
        <source>%1 after %2</source>
        <translation>%1 tras %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 within %2</source>
        <translation>%1 en %2</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>scenario %1: %2</source>
        <translation>escenario %1: %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>scenario %1: %2: expected %3, last seen %4</source>
        <translation>escenario %1: %2: se esperaba %3, último valor visto %4</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>interrupted</source>
        <translation>interrumpido</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>device %1 is not emulated</source>
        <translation>el dispositivo %1 no está emulado</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>%1: QIVO sent no script map, so points cannot be named by variable</source>
        <translation>%1: QIVO no ha enviado mapa del script, así que no se pueden nombrar puntos por variable</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>%1 names no point in the script map (&quot;%2&quot;)</source>
        <translation>%1 no nombra ningún punto en el mapa del script (&quot;%2&quot;)</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>%1 is not a variable of the script map</source>
        <translation>%1 no es una variable del mapa del script</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 is no %2 in the script map</source>
        <translation>%1 no es %2 en el mapa del script</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 is on IDX %2 in the script map, not on device %3</source>
        <translation>%1 está en el IDX %2 en el mapa del script, no en el dispositivo %3</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 is on IDX %2 in the script map, which no emulated card has</source>
        <translation>%1 está en el IDX %2 en el mapa del script, que no tiene ninguna tarjeta emulada</translation>
    </message>
    <message>
        <location filename="../../emulator/prueba/uGuionPrueba.cpp" line="+129"/>
        <source>the quoted text is not closed</source>
        <translation>falta cerrar las comillas del texto</translation>
    </message>
    <message>
        <location line="+30"/>
        <location line="+3"/>
        <source>cards:, scenario or a step (set, analog, press, turn, wait, expect)</source>
        <translation>cards:, scenario o un paso (set, analog, press, turn, wait, expect)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>a step needs a scenario &quot;NAME&quot; line above it</source>
        <translation>un paso necesita una línea scenario &quot;NOMBRE&quot; antes</translation>
    </message>
    <message>
        <location line="+25"/>
        <location line="+19"/>
        <source>the end of the line</source>
        <translation>el final de la línea</translation>
    </message>
    <message>
        <location line="-15"/>
        <source>expected %1, found %2</source>
        <translation>se esperaba %1, pero hay %2</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>a time such as 500 ms or 2 s</source>
        <translation>un tiempo como 500 ms o 2 s</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>ms or s after the number</source>
        <translation>ms o s tras el número</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>a time of at most one hour</source>
        <translation>un tiempo de una hora como máximo</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>the device number of the %1</source>
        <translation>el número de dispositivo de la %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 %2 is not one of the cards of this file (cards: line)</source>
        <translation>%1 %2 no es una de las tarjetas de este fichero (línea cards:)</translation>
    </message>
    <message>
        <location line="+18"/>
        <location line="+230"/>
        <source>a point named by number needs its card (MODEL DEVICE) before it</source>
        <translation>un punto nombrado por número necesita su tarjeta (MODELO DISPOSITIVO) delante</translation>
    </message>
    <message>
        <location line="-216"/>
        <source>%1 %2 has no %3</source>
        <translation>%1 %2 no tiene %3</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>a card model (VORDA, Brovanta, ...)</source>
        <translation>un modelo de tarjeta (VORDA, Brovanta, ...)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>a device number</source>
        <translation>un número de dispositivo</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>only a Brovanta chains cards, x1 to x4</source>
        <translation>solo una Brovanta encadena tarjetas, de x1 a x4</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>an IDX 0..127</source>
        <translation>un IDX 0..127</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>device %1 is already a card of this file</source>
        <translation>el dispositivo %1 ya es una tarjeta de este fichero</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&quot;,&quot; or the end of the line</source>
        <translation>&quot;,&quot; o el final de la línea</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the scenario&apos;s name in double quotes</source>
        <translation>el nombre del escenario entre comillas dobles</translation>
    </message>
    <message>
        <location line="+30"/>
        <location line="+73"/>
        <source>an input number or script variable name</source>
        <translation>un número de entrada o un nombre de variable del script</translation>
    </message>
    <message>
        <location line="-66"/>
        <source>on or off</source>
        <translation>on u off</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>an analog input number or script variable name</source>
        <translation>un número de entrada analógica o un nombre de variable del script</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>a whole number</source>
        <translation>un número entero</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>a key number or the keyboard&apos;s script variable name</source>
        <translation>un número de tecla o el nombre de variable del teclado en el script</translation>
    </message>
    <message>
        <location line="-28"/>
        <source>a key number</source>
        <translation>un número de tecla</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>an encoder&apos;s first input or script variable name</source>
        <translation>la primera entrada de un encoder o un nombre de variable del script</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>steps such as +5 or -3</source>
        <translation>pasos como +5 o -3</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>steps such as +5 or -3, not 0</source>
        <translation>pasos como +5 o -3, no 0</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>a script variable name</source>
        <translation>un nombre de variable del script</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>an output number or script variable name</source>
        <translation>un número de salida o un nombre de variable del script</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>a number or script variable name</source>
        <translation>un número o un nombre de variable del script</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>value CODE N needs its card (MODEL DEVICE) before it</source>
        <translation>value CÓDIGO N necesita su tarjeta (MODELO DISPOSITIVO) delante</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>a value code (%1)</source>
        <translation>un código de valor (%1)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>a number</source>
        <translation>un número</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>what to check: output, digits, input, analog, servo, motor, stepper, relay, config, value or variable</source>
        <translation>qué comprobar: output, digits, input, analog, servo, motor, stepper, relay, config, value o variable</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>within, after or the end of the line</source>
        <translation>within, after o el final de la línea</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>a digit, a digit range such as 0-2, or a display&apos;s script variable name</source>
        <translation>un dígito, un rango de dígitos como 0-2 o el nombre de variable de un display</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>on, off, a number or a quoted text</source>
        <translation>on, off, un número o un texto entre comillas</translation>
    </message>
    <message numerus="yes">
        <location line="+11"/>
        <source>%n character(s) for the digits</source>
        <translation>
            <numerusform>%n carácter para los dígitos</numerusform>
            <numerusform>%n caracteres para los dígitos</numerusform>
        </translation>
    </message>
    <message>
        <location line="+47"/>
        <source>no scenario in the file (scenario &quot;NAME&quot; and its steps)</source>
        <translation>el fichero no tiene escenarios (scenario &quot;NOMBRE&quot; y sus pasos)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>no cards: line in the file</source>
        <translation>el fichero no tiene línea cards:</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the scenario &quot;%1&quot; has no steps</source>
        <translation>el escenario &quot;%1&quot; no tiene pasos</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>cannot be read (%1)</source>
        <translation>no se puede leer (%1)</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>device %1 is another card in %2</source>
        <translation>el dispositivo %1 es otra tarjeta en %2</translation>
    </message>
    <message>
        <location filename="../../tools/qivotest/uInformePrueba.cpp" line="+84"/>
        <source>%1 passed, %2 failed</source>
        <translation>%1 correctos, %2 fallidos</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>, %1 not run</source>
        <translation>, %1 sin ejecutar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> in %1 s (scenarios: %2, steps: %3)</source>
        <translation> en %1 s (escenarios: %2, pasos: %3)</translation>
    </message>
    <message>
        <location filename="../../tools/qivotest/main.cpp" line="-79"/>
        <source>[OPTION]... FILE...</source>
        <translation>[OPCIÓN]... FILE...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Runs scenario tests of a cockpit script through emulated cards.</source>
        <translation>Ejecuta pruebas por escenarios de un script de cabina a través de tarjetas emuladas.</translation>
    </message>
    <message>
        <location filename="../../tools/qivotest/uEjecutorPrueba.cpp" line="-16"/>
        <source>%1 is %2 in the script map, which %3 does not have</source>
        <translation>%1 es %2 en el mapa del script, que %3 no tiene</translation>
    </message>
</context>
</TS>

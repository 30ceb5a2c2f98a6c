/*
 * Provides the Spanish text for the program's interface as a constant table that pairs numeric
 * message ids with wide-string text, plus one accessor, SpanishStrings, that hands the table to
 * the rest of the localization layer. The table is built entirely at compile time and never
 * changes, so no state is shared or mutated and there is no required call order. The accessor is
 * the only way to reach the data from outside the file, because the array sits in an anonymous
 * namespace. Some entries are plain labels. Others are printf-style templates with %s, %d or %%
 * placeholders, and the largest are HTML help pages.
 */
#include "localization/StringTables.h"

// The Spanish table. It lacks 14-19, 36, 78, 82-83, 102, 110, 139 and
// 148-154, which show in English; the help names those controls as shown.

namespace loc {

namespace {

// Each entry pairs an id with its Spanish text, and the ids are not in ascending order: 368 is
// followed by 230, and 486 by 300. Code should not assume the array is sorted. Entries that
// contain conversion specifiers must keep the same kinds, count and order as the strings their
// callers format. For example, 325 expects three %d values, read in order as the predicted tracks,
// the cuts that land in a pause, and the total cuts. In 531, %% produces a literal percent sign.
// Entries such as 91 and 555 are HTML fragments whose adjacent L"..." literals the compiler joins
// into one string.
constexpr TStringEntry kSpanish[] = {
    {5, L"Añadir"},
    {6, L"Añadir archivos"},
    {7, L"Añade archivos a la lista de archivos del audiolibro."},
    {8, L"Quitar"},
    {9, L"Quitar archivo"},
    {10, L"Quita el archivo seleccionado de la lista de archivos del audiolibro."},
    {11, L"Dividir"},
    {12, L"Dividir audiolibro"},
    {13, L"Divide los archivos del audiolibro."},
    {20, L"Duración de pista"},
    {21, L"Prefijo de pista"},
    {22, L"Pista"},
    {23, L"Ayuda"},
    {24, L"Muestra la ayuda de Korvane."},
    {25, L"Acerca de Korvane"},
    {26, L"Muestra información sobre Korvane."},
    {27, L"Salir"},
    {28, L"Cierra el programa."},
    {29, L"Archivos MP3 del audiolibro"},
    {30, L"Etiqueta ID3"},
    {31, L"Dividir"},
    {32, L"Opciones"},
    {33, L"Información de progreso"},
    {34, L"¡Bienvenido a Korvane!"},
    {37, L"Esto es software libre y se ofrece sin ninguna garantía"},
    {38, L"Korvane es software libre, distribuido bajo la Licencia Pública General de GNU, versión 3 o posterior."},
    {39, L"Agradecimientos especiales a:"},
    {40, L"Para más información, visite nuestro sitio web:"},
    {41, L"Seleccione la carpeta de destino"},
    {42, L"Se ha escrito «%s»"},
    {43, L"El audiolibro se ha dividido correctamente."},
    {44, L"¡Cancelado por el usuario!"},
    {45, L"Se ha producido un error: %s."},
    {46, L"Añadir archivos del audiolibro"},
    {47, L"La carpeta %s no está vacía. ¿Sobrescribir los archivos existentes si es necesario?"},
    {48, L"Archivos MP3"},
    {49, L"Todos los archivos"},
    {50, L"Se ha añadido %s."},
    {51, L"Se ha quitado %s."},
    {52, L"min"},
    {53, L"s"},
    {54, L"ms"},
    {55, L"La duración mínima de pista ha cambiado a %d minutos."},
    {56, L"La duración mínima de pista ha cambiado a %d segundos."},
    {57, L"Dividiendo %s ..."},
    {58, L"Dividiendo ..."},
    {59, L"Cancele primero la división en curso."},
    {60, L"¿Seguro que desea salir?"},
    {61, L"El nombre base de las pistas ha cambiado a «%s»."},
    {67, L"No se ha encontrado el archivo %s."},
    {68, L"No se ha podido abrir el archivo %s."},
    {69, L"No se ha encontrado la carpeta %s."},
    {70, L"No se ha podido abrir la carpeta %s."},
    {71, L"Error al inicializar el decodificador de audio."},
    {72, L"Error al leer el archivo."},
    {73, L"Error al escribir el archivo."},
    {74, L"Error al abrir el archivo."},
    {75, L"El archivo de audio de entrada está dañado."},
    {76, L"Error en el motor de división."},
    {77, L"Se ha producido un error inesperado."},
    {79, L"¿Desea guardar el archivo de registro?"},
    {80, L"Guardar archivo de registro"},
    {87, L"Traducción al español: los desarrolladores de Korvane"},
    {90, L"Ayuda de Korvane"},
    {91,
     L"<br><br>"
     L"<h5>Introducción</h5>"
     L"<p>Korvane divide archivos MP3 grandes en pistas más pequeñas sin volver a codificarlos: copia las "
     L"tramas de audio byte a byte, de modo que cada pista suena exactamente como el original y no se pierde "
     L"nada. Cada corte se coloca en una pausa del habla, localizada mediante la detección de silencios, lo "
     L"que resulta ideal para audiolibros, conferencias, radioteatro, pódcasts y cualquier otra grabación "
     L"hablada.</p>"
     L"<p>Las pistas cortas hacen que las grabaciones largas sean mucho más cómodas en reproductores "
     L"portátiles y teléfonos: puede avanzar, retroceder y volver a encontrar el punto donde se quedó. "
     L"Korvane puede manejarse solo con el teclado y funciona con lectores de pantalla como Orca y con "
     L"ampliadores de pantalla.</p>"
     L"<p><i>De la descripción del proyecto Korvane.</i></p>"
     L"<h5>Cómo usar el programa</h5>"
     L"<p>Korvane convierte una grabación larga, o un libro compuesto por varios archivos MP3, en pistas "
     L"numeradas de aproximadamente la duración que elija. Bastan dos pasos:</p>"
     L"<p><b>Primero</b>, añada uno o varios archivos que formen el audiolibro MP3. Los archivos deben "
     L"añadirse en el orden correcto.</p>"
     L"<p><b>Segundo</b>, inicie la división automática, seleccione una carpeta de destino y siga el "
     L"progreso.</p>"
     L"<p>También puede arrastrar archivos desde el gestor de archivos hasta la lista, o indicarlos en la "
     L"línea de órdenes al iniciar Korvane. Cuando se eligen, se sueltan o se indican en la línea de órdenes "
     L"varios archivos a la vez, se ordenan por nombre, con los números en orden natural (Parte "
     L"2 antes que Parte 10).</p>"
     L"<p>Cuando una pista alcanza la duración de pista, Korvane espera a la siguiente pausa que dure al "
     L"menos la duración mínima y corta en su centro, por lo que las pistas suelen ser algo más largas que "
     L"la duración elegida. Sin detección de silencios, corta exactamente al llegar a la duración de "
     L"pista.</p>"
     L"<p>La división también funciona sin ventana: la orden <tt>korvane-split</tt> recibe los archivos MP3 "
     L"y opciones como <tt>--preset audiobook</tt>, <tt>--track-length 600</tt>, <tt>--noise auto</tt> y "
     L"<tt>-o</tt> para la carpeta de destino. <tt>korvane-split --help</tt> muestra todas las "
     L"opciones.</p>"
     L"<h5>Los controles</h5>"
     L"<dl>"
     L"<dt><b>Añadir archivos</b></dt><dd>Abre un diálogo en el que se eligen los archivos MP3 del "
     L"audiolibro.</dd>"
     L"<dt><b>Dividir audiolibro</b></dt><dd>Pide la carpeta de destino y divide en pistas los archivos de "
     L"la lista.</dd>"
     L"<dt><b>Duración de pista</b></dt><dd>Este control deslizante fija la duración de pista preferida "
     L"entre 5 segundos y 90 minutos.</dd>"
     L"<dt><b>Ayuda</b></dt><dd>Muestra esta página.</dd>"
     L"<dt><b>Acerca de Korvane</b></dt><dd>Muestra la versión de Korvane, su aviso de copyright y su "
     L"dirección web.</dd>"
     L"<dt><b>Salir</b></dt><dd>Cierra Korvane.</dd>"
     L"<dt><b>Ajustes predefinidos</b></dt><dd>Audiolibro (pausas de al menos 1,4 segundos), Pódcast "
     L"(pausas de al menos 0,8 segundos, silencio adicional en cada corte), Por tiempo (corte exacto al "
     L"llegar a la duración de pista) y Por pausas (un corte en cada pausa de al menos 2,5 segundos) fijan "
     L"todas las opciones de división a la vez, los que buscan pausas con el nivel de ruido automático; si cambia una opción "
     L"por su cuenta, se selecciona Configuración personalizada.</dd>"
     L"<dt><b>Split in the middle of a silence section</b></dt><dd>Con esta casilla activada, los cortes se "
     L"colocan en pausas; desactivada, Korvane corta exactamente al llegar a la duración de pista.</dd>"
     L"<dt><b>Nivel de ruido</b></dt><dd>Indica lo silenciosa que debe ser una pausa: «bajo» solo acepta "
     L"un silencio casi total, «medio» sirve para la mayoría de las grabaciones y «alto» acepta también "
     L"siseo y ruido de fondo. «Automático» mide el ruido de fondo y el nivel de la voz de la propia "
     L"grabación durante el último minuto y sitúa el umbral de silencio entre ambos. Así funciona igual de "
     L"bien con grabaciones de poco volumen que con grabaciones ruidosas.</dd>"
     L"<dt><b>Duración mínima</b></dt><dd>Una pausa debe durar al menos este tiempo para recibir un corte; "
     L"las pausas más cortas, como la respiración entre dos frases, se pasan por alto.</dd>"
     L"<dt><b>Insert additional silence before and after split</b></dt><dd>Con esta casilla se añade un "
     L"breve silencio en cada corte, para que ninguna pista empiece o termine de golpe.</dd>"
     L"<dt><b>Etiqueta ID3</b></dt><dd>En esta página se fijan el título, el álbum, el autor, el género y el "
     L"comentario que se escriben en cada pista, y dónde va el número de pista en el título.</dd>"
     L"<dt><b>Opciones</b></dt><dd>En esta página se elige el idioma, si se guarda la configuración, si se "
     L"crea una lista de reproducción, si varios archivos se unen antes de dividir y dónde se guardan las "
     L"pistas.</dd>"
     L"</dl>"
     L"<h5>Atajos de teclado</h5>"
     L"<dl>"
     L"<dt><b>En la ventana principal</b></dt>"
     L"<dd>Añadir archivos: Ctrl + O</dd>"
     L"<dd>Quitar el archivo seleccionado: Supr</dd>"
     L"<dd>Dividir: Ctrl + S</dd>"
     L"<dd>Vista previa: Ctrl + P</dd>"
     L"<dd>Cancelar la división: Esc</dd>"
     L"<dd>Ayuda: F1</dd>"
     L"<dd>Salir: Alt + F4</dd>"
     L"<dd>Página siguiente o anterior: Ctrl + Tab o Ctrl + Av Pág, Ctrl + Mayús + Tab o Ctrl + Re Pág</dd>"
     L"<dt><b>En la vista previa</b></dt>"
     L"<dd>Corte anterior o siguiente: flecha izquierda o derecha</dd>"
     L"<dd>Reproducir o detener el corte: Espacio</dd>"
     L"<dd>Mover el corte seleccionado: arrastrarlo (cae en la pausa más cercana; con Mayús pulsada, exactamente donde se suelta), o Ctrl + flecha izquierda o derecha (una décima de segundo; con Mayús, un segundo)</dd>"
     L"<dd>Añadir un corte: doble clic, Insert o A (en la posición de reproducción mientras se reproduce)</dd>"
     L"<dd>Eliminar el corte seleccionado: Supr</dd>"
     L"<dd>Renombrar una pista: F2, Intro o doble clic en la lista</dd>"
     L"<dd>Deshacer o rehacer una edición: Ctrl + Z, Ctrl + Y</dd>"
     L"<dd>Ampliar la vista general: Ctrl + rueda, + y −</dd>"
     L"<dd>Dividir el plan editado: Dividir (Dividir en la ventana principal hace lo mismo)</dd>"
     L"<dd>Cerrar la vista previa: Esc</dd>"
     L"</dl>"},
    {92, L"Se necesita su ayuda:\nLa traducción al español de la aplicación aún está incompleta.\nPóngase en contacto con los autores y apoye el proyecto."},
    {93, L"Ajustes predefinidos"},
    {94, L"Audiolibro"},
    {95, L"Pódcast (pausas cortas con ruido de fondo)"},
    {96, L"Por tiempo (división exacta sin detección de silencios)"},
    {97, L"Por pausas (división en cada pausa)"},
    {98, L"Configuración personalizada"},
    {99, L"lo más corta posible"},
    {100, L"Opciones de división"},
    {101, L"Detección de silencios"},
    {103, L"Definición de silencio"},
    {104, L"Nivel de ruido"},
    {105, L"bajo"},
    {106, L"medio"},
    {107, L"alto"},
    {108, L"automático"},
    {109, L"Duración mínima"},
    {111, L"Modo automático"},
    {112, L"Configuración predeterminada"},
    {113, L"Opciones de creación"},
    {114, L"Crear etiquetas ID3"},
    {115, L"Versión"},
    {116, L"ID3v1.1"},
    {117, L"ID3v2.3"},
    {118, L"ID3v1.1 e ID3v2.3"},
    {119, L"Contenido"},
    {120, L"Generar el título a partir del nombre del archivo de audio"},
    {121, L"Generar el nombre del álbum a partir del título"},
    {122, L"Título"},
    {123, L"Álbum"},
    {124, L"Género"},
    {125, L"Palabra hablada"},
    {126, L"Audiolibro"},
    {127, L"Autor"},
    {128, L"Comentario"},
    {129, L"Ejemplo:"},
    {130, L"Posición del número de pista"},
    {131, L"Añadir el número de pista al principio del título"},
    {132, L"Añadir el número de pista al final del título"},
    {133, L"Formato del número de pista"},
    {134, L"sin ceros a la izquierda"},
    {135, L"2 dígitos"},
    {136, L"3 dígitos"},
    {137, L"4 dígitos"},
    {138, L"General"},
    {140, L"Gestión de archivos"},
    {141, L"Gestión de carpetas"},
    {142, L"Guardar la configuración y recordar las carpetas"},
    {143, L"Unir los archivos antes de dividir"},
    {144, L"Dividir los archivos por separado"},
    {145, L"Crear lista de reproducción"},
    {146, L"Crear automáticamente una subcarpeta para los archivos divididos en la carpeta de destino"},
    {147, L"Usar la carpeta de origen como destino predeterminado"},
    {155, L"Al dividir en esta carpeta, una pista sobrescribiría el archivo de origen %s. Seleccione otra carpeta de destino."},
    {320, L"Vista previa"},
    {321, L"Vista previa de la división"},
    {322, L"Muestra dónde irá cada corte y permite escucharlo antes de escribir nada"},
    {323, L"Vista previa de la división"},
    {324, L"Analizando la grabación ..."},
    {325, L"%d pistas previstas; %d de %d cortes caen en una pausa."},
    {326, L"N.º"},
    {327, L"Nombre de archivo"},
    {328, L"Inicio"},
    {329, L"Duración"},
    {330, L"Corte"},
    {331, L"pausa de %s s"},
    {332, L"no se encontró ninguna pausa"},
    {333, L"en la duración de pista"},
    {334, L"fin de la grabación"},
    {335, L"Reproducir"},
    {336, L"Detener"},
    {337, L"Actualizar"},
    {338, L"Cerrar"},
    {339, L"No se encontró ninguna salida de sonido (PulseAudio o ALSA), así que el corte no se puede reproducir aquí."},
    {340, L"Reproduce 3 segundos antes y 3 segundos después del corte seleccionado (Espacio)"},
    {341, L"Vuelve a planificar la división con los ajustes actuales de la ventana principal"},
    {342, L"Corte entre las pistas %d y %d en %s: %s"},
    {343, L"Seleccione un corte en el gráfico o en la lista para ampliarlo."},
    {344, L"Azul: nivel por segundo · línea naranja: umbral de silencio · líneas punteadas: duración de pista · verde: corte en una pausa · rojo: corte sin pausa. Izquierda/Derecha: corte anterior/siguiente, Espacio: reproducir."},
    {345, L"El análisis ha fallado: %s"},
    {346, L"No se pudo reproducir el sonido."},
    {347, L"Las fuentes o los ajustes del libro han cambiado desde que se escribieron sus pistas en %s."},
    {348, L"Libros divididos: %d, omitidos: %d, fallidos: %d. Pistas escritas: %d, audio: %s, tiempo empleado: %s."},
    {349, L"Fallidos: %s"},
    {350, L"No se pudo crear el directorio %s."},
    {351, L"Añadir carpeta"},
    {352, L"Añade a la cola cada libro de una carpeta y sus subcarpetas."},
    {353, L"%s no contiene archivos MP3."},
    {354, L"Libro"},
    {355, L"Archivos"},
    {356, L"Duración"},
    {357, L"Estado"},
    {358, L"en espera"},
    {359, L"dividiendo …"},
    {360, L"%d pistas escritas"},
    {361, L"omitido: ya dividido"},
    {362, L"fallido: %s"},
    {363, L"cancelado"},
    {364, L"Libro %d de %d: %s – pista %d"},
    {365, L"Vaciar la cola"},
    {366, L"Cola"},
    {367, L"Elija una carpeta de audiolibros"},
    {368, L"Elija dónde van las carpetas de los libros"},
    {230, L"%s no es un archivo normal."},
    {231, L"No se escribió ninguna pista: no se encontró ninguna trama de audio MPEG en los archivos."},
    {232, L"El archivo %s aparece más de una vez en la lista; se divide cada vez."},
    {233, L"El prefijo de pista no debe contener caracteres de control como saltos de línea o tabulaciones."},
    {234, L"El archivo de pista %s ya existe."},
    {200, L"Pistas: %d. Carpeta: %s"},
    {201, L"El audiolibro se ha dividido, pero no se encontró ninguna pausa donde tocaba un corte."},
    {202, L"Mucho más largas que la duración de pista deseada: %s"},
    {203, L"Abrir carpeta"},
    {204, L"Cerrar"},
    {280, L"¡Cancelado por el usuario! Se completaron %d pistas; están en %s."},
    {281, L"Pista %d – archivo %d de %d"},
    {282, L"Archivo"},
    {283, L"Duración"},
    {284, L"Formato"},
    {285, L"Título / Álbum"},
    {286, L"%d kbit/s"},
    {287, L"VBR ~%d kbit/s"},
    {288, L"mono"},
    {289, L"estéreo"},
    {290, L"ilegible"},
    {291, L"No se puede leer %s (%s)."},
    {292, L"no se encontró audio MPEG"},
    {293, L"%s ya está en la lista."},
    {294, L"%s en total – unas %d pistas"},
    {295, L"%s en total"},
    {296, L"leyendo …"},
    {250, L"Capítulos"},
    {251, L"Copiar la imagen de portada de la fuente"},
    {252, L"Números de pista con el total (3/12)"},
    {253, L"Dividir los capítulos largos en las pausas"},
    {254, L"La imagen de portada de %s ocupa más de 16 MB; las pistas no la llevarán."},
    {255, L"Algunas marcas de capítulo de %s se ordenaron u omitieron (desordenadas, repetidas, tras el final del audio o con un tiempo no válido)."},
    {256, L"%s no tiene marcas de capítulo."},
    {380, L"Capítulo"},
    {381, L"No hay ningún modelo de voz en inglés instalado (pocketsphinx-en-us): los capítulos de %s se buscan solo por sus pausas y se numeran por su posición."},
    {382, L"Capítulos (buscados en la voz)"},
    {383, L"Buscar los capítulos en la voz"},
    {257,
     L"<h5>Capítulos, portada y álbum</h5><p>Korvane lee las etiquetas del primer archivo: su álbum y su "
     L"autor pasan a ser el álbum y el artista de las pistas, salvo que escriba otros en la página de "
     L"etiquetas ID3, y su imagen de portada se copia sin cambios en cada pista (salvo que desmarque "
     L"\"Copiar la imagen de portada de la fuente\"). Si los archivos llevan marcas de capítulo (capítulos "
     L"ID3v2 o una hoja CUE con el mismo nombre junto al archivo MP3), elija el ajuste \"Capítulos\": cada "
     L"capítulo empieza una pista nueva en la trama más cercana y le da su título. Con \"Dividir los "
     L"capítulos largos en las pausas\", los capítulos más largos que la duración de pista se dividen "
     L"además en las pausas. La subcarpeta y la lista de reproducción llevan el nombre del álbum cuando las"
     L" etiquetas lo indican.</p>"},
    {258, L"en una marca de capítulo"},
    {297, L"no es un archivo normal"},
    {235, L"%d de los archivos ya están en la lista; no se han añadido de nuevo."},
    {470, L"Midiendo la sonoridad de %s…"},
    {471, L"%s LUFS"},
    {472, L"silencio"},
    {480, L"La detección automática de silencio ha fallado. Reduzca la duración mínima del silencio (--min-silence) o compruebe su archivo MP3 de origen."},
    {481, L"en una marca de la hoja CUE"},
    {482, L"en un cambio de capítulo hallado en la voz"},
    {483, L"colocado a mano"},
    {484, L"%d pistas previstas; %d cortes en marcas de capítulo, %d de los otros %d en una pausa."},
    {485, L"Azul: nivel por segundo · línea naranja: umbral de silencio · líneas punteadas: duración de pista · verde: corte en una pausa · marrón: corte en una marca de capítulo · rojo: corte sin pausa. Izquierda/Derecha: corte anterior/siguiente, Espacio: reproducir."},
    {486, L"Capítulos mucho más largos que la duración de pista deseada: %s. «Dividir los capítulos largos en las pausas» los cortaría más."},
    {300, L"%s no es un archivo MPEG Layer III: su volumen no se puede cambiar sin recodificar, así que sus tramas se copian sin cambios."},
    {301, L"%s recibe menos ganancia de la que pide un volumen uniforme, para que sus picos no saturen."},
    {302, L"No se pudieron escribir las etiquetas ReplayGain en %s."},
    {303, L"Igualar el volumen"},
    {304, L"Escribir etiquetas ReplayGain"},
    {305, L"Sonoridad"},
    {306, L"Lleva cada archivo cerca de -18 LUFS en pasos enteros de 1,5 dB, sin recodificar"},
    {307, L"Mide cada pista tal como se escribió y guarda su ganancia de pista y de álbum para los reproductores que nivelan con ellas"},
    {490,
     L"<h5>Toda una biblioteca de una vez</h5><p><b>Añadir carpeta</b> (o una carpeta soltada sobre la "
     L"lista de archivos) muestra cada libro de la carpeta y sus subcarpetas en la página \"Cola\": cada "
     L"carpeta que contiene archivos MP3 es un libro, con sus archivos en orden natural. Una fila muestra"
     L" el libro, su número de archivos, su duración (aparece en cuanto se lee) y su estado. Mientras la "
     L"cola tenga libros, <b>Dividir audiolibro</b> los divide todos con los ajustes actuales, varios a "
     L"la vez: usted elige un destino y las pistas de cada libro van a su propia carpeta allí, con el "
     L"álbum, el autor, la portada y los capítulos del libro. Una ventana de progreso muestra el libro y "
     L"la pista en curso, cada fila indica cómo terminó su libro y un resumen cierra la operación. Un "
     L"libro ya dividido con los mismos archivos y ajustes se omite. Cuando la carpeta de un libro "
     L"contiene pistas de una operación anterior con otros archivos o ajustes, Korvane ofrece "
     L"reemplazarlas. Cancelar detiene los libros en curso, que no dejan ninguna pista; los libros "
     L"terminados se quedan. \"Vaciar la cola\" vacía la cola.</p>"},
    {491,
     L"Las carpetas de %d libros contienen pistas de una operación anterior con otros archivos o ajustes."
     L" ¿Dividir de nuevo estos libros y reemplazar esas pistas?"},
    {492, L"Reemplazar pistas"},
    {493, L"Conservar pistas"},
    {494, L"Se reemplazarían %d de sus archivos: %s"},
    {495,
     L"Ninguno de sus archivos tiene el nombre de una pista o de la lista de reproducción de esta "
     L"operación."},
    {496, L"¿Eliminar las pistas de la operación cancelada?"},
    {497, L"Eliminar pistas"},
    {498, L"Las pistas de la operación cancelada se eliminaron de %s."},
    {499, L"No se pudo abrir la carpeta %s: no se encontró ningún gestor de archivos que la muestre."},
    {510, L"Divide el libro en las pistas previstas aquí, con los cortes tal como se editaron."},
    {511, L"Arrastre un corte para llevarlo a la pausa más cercana (con Mayús pulsada, exactamente donde lo suelte); doble clic o Insert: añadir un corte, Supr: quitarlo, F2: renombrar la pista, Ctrl+Z/Ctrl+Y: deshacer/rehacer, Ctrl+rueda, + y −: zoom."},
    {512, L"Título"},
    {513, L"Plan editado, %d pistas: %d cortes colocados a mano, %d en marcas de capítulo, %d de los otros %d en una pausa."},
    {514, L"Añadir un corte aquí"},
    {515, L"Eliminar este corte"},
    {516, L"Deshacer"},
    {517, L"Rehacer"},
    {518, L"Título de la pista %d:"},
    {519, L"Renombrar pista"},
    {520, L"Los cortes editados a mano en la vista previa se perderán. ¿Descartar los cortes editados?"},
    {521, L"Descartar cortes"},
    {522, L"Seguir editando"},
    {523, L"Negro: corte colocado a mano. Arrastre un corte para moverlo; la información sobre herramientas de los gráficos indica las demás ediciones."},
    {440, L"Cancelar"},
    {441, L","},
    {442, L"Esta división escribiría unas %d pistas. ¿Dividir de todos modos?"},
    {443, L"El idioma elegido se aplica a partir del próximo inicio de Korvane."},
    {444, L"Solo se conserva con «Guardar la configuración y recordar las carpetas» activado."},
    {445, L"Un ajuste predefinido fija de una vez todas las opciones de esta página; cambiar una opción a mano pasa a «Configuración personalizada»."},
    {446, L"La duración que alcanza como mínimo una pista: el corte va a la siguiente pausa adecuada, o justo ahí sin detección de silencios."},
    {447, L"La duración de pista en minutos, para escribirla; el control deslizante ofrece también duraciones en segundos."},
    {448, L"Cortar en una pausa del habla en lugar de en mitad de una palabra."},
    {449, L"Lo que cuenta como silencio: «automático» mide el propio ruido de fondo de la grabación; los demás niveles son fijos."},
    {450, L"Cuánto debe durar una pausa para recibir un corte; las pausas más cortas, como una respiración, se pasan por alto."},
    {451, L"Añade un breve silencio en cada corte, para que ninguna pista empiece ni termine de golpe."},
    {452, L"Los capítulos más largos que la duración de pista se dividen más en las pausas; a ellos se aplican las opciones de abajo."},
    {453, L"Corta en la primera pausa de más de 1,4 s una vez alcanzada la duración de pista. Adecuado para la mayoría de los libros narrados."},
    {454, L"Corta en pausas de más de 0,8 s e inserta silencio en cada corte. Para conversaciones animadas con ruido de fondo."},
    {455, L"Corta exactamente en la duración de pista, sin buscar pausas."},
    {456, L"Corta en cada pausa de más de 2,5 s: una pista por cada parte de la grabación."},
    {457, L"Las opciones tal como las ajusta abajo."},
    {458, L"Cada marca de capítulo del libro empieza una pista; la detección de silencios solo se aplica a los capítulos largos que se dividen más."},
    {459, L"Duración de pista: %s"},
    {460, L"«Capítulos» espera un libro con marcas de capítulo; hasta entonces se aplican las opciones de abajo."},
    {461, L"La lista ya no tiene marcas de capítulo: las opciones de división son «Configuración personalizada» hasta que se añada un libro con capítulos."},
    {420, L"Mostrar etiquetas y capítulos"},
    {421, L"Capítulos"},
    {422, L"Inicio"},
    {423, L"Suelte aquí archivos MP3 o carpetas"},
    {424, L"Se han añadido %d archivos: %s."},
    {425, L"«Dividir los archivos por separado» está activado: las pistas de cada archivo llevan el nombre del archivo, por lo que el título y el álbum se toman de los nombres de archivo."},
    {426, L"Usar el género del libro: %s"},
    {427, L"Portada: %d × %d píxeles"},
    {428, L"No hay marcas de capítulo."},
    {429, L"de la hoja CUE %s"},
    {430, L"Sin portada"},
    {431, L"Leyendo %s … la división empieza en cuanto se haya leído."},
    {530, L"Los archivos o las opciones han cambiado desde que se hizo este plan."},
    {531, L"Analizando la grabación: %d %%"},
    {532, L"Se canceló el análisis. «Actualizar» lo vuelve a iniciar."},
    {533, L"Leyendo los niveles para el gráfico: %d %%"},
    {534, L"Guardar plan…"},
    {535, L"Abrir plan…"},
    {536, L"Guarda las pistas previstas como hoja CUE, para dividir igual más tarde o editarla a mano"},
    {537, L"Planifica la división en las marcas de una hoja CUE"},
    {538, L"Hojas CUE"},
    {539, L"No se pudo guardar el plan: %s"},
    {540, L"No se pudo leer la hoja CUE %s: %s"},
    {541, L"La hoja CUE %s nombra el archivo «%s», que no está en la lista de archivos. No se cambió nada."},
    {542, L"El plan se guardó como %s."},
    {543, L"Los cortes siguen la hoja CUE %s."},
    {544, L"Mover las marcas de capítulo a la pausa más cercana, a menos de"},
    {545, L"Las marcas de capítulo de tiendas y programas de extracción suelen estar desplazadas unos segundos. Cada marca pasa a la pausa más cercana dentro de estos segundos, donde iría un corte en pausa, para que no se corte ninguna palabra."},
    {546, L"«%s» movida de %s a %s (%s s), a una pausa de %s s."},
    {547, L"Marcas de capítulo movidas a pausas: %d de %d."},
    {550, L"Los capítulos se buscan en la voz: una pausa larga, un breve título hablado («Capítulo siete») y otra pausa empiezan una pista, que recibe el nombre del título o se numera por su posición."},
    {551, L"Dividir en los capítulos hallados en las pausas y los títulos hablados del libro en lugar de en sus propias marcas de capítulo."},
    {552, L"Reconocer títulos en inglés"},
    {553, L"Escucha cada título con el reconocimiento de voz en inglés y da su nombre a la pista («Chapter 7»). Desactívelo para libros en otros idiomas: sus capítulos se numeran entonces por su posición."},
    {554, L"Buscando los capítulos de %s ..."},
    {555, L"<h5>Capítulos buscados en la voz</h5><p>Un libro sin marcas de capítulo recibe el ajuste «Capítulos (buscados en la voz)»: Korvane escucha todo el libro y aprende sus propias pausas; un capítulo empieza donde a una pausa larga para este libro le siguen un breve anuncio («Capítulo siete», «Segunda parte») y otra pausa. Cada pista empieza en la pausa antes de su título. Con «Reconocer títulos en inglés», el reconocimiento de voz en inglés (pocketsphinx con su modelo en-us) da a las pistas el nombre de los títulos; en libros en otros idiomas, o sin el modelo, los capítulos se numeran por su posición. Un libro con marcas de capítulo las conserva, salvo que marque «Buscar los capítulos en la voz». La vista previa muestra los capítulos hallados antes de escribir nada.</p>"},
    {556, L"La lista ya no tiene marcas de capítulo: «Capítulos» busca los capítulos en la voz."},
    {557, L"Rosa: capítulo hallado en la voz."},
    {558, L"en un capítulo hallado en la voz: %s (%s)"},
    {559, L"título oído: «%s»"},
    {560, L"pausa larga y anuncio breve"},
    {573, L"Buscando los capítulos de %s: %d %%"},
    {580, L"Cortar en la pausa más larga dentro de"},
    {581, L"minutos tras la duración de pista"},
    {582, L"Desactivado: la primera pausa tras la duración de pista recibe el corte. Activado: de las pausas dentro de esos minutos tras ella, la más larga recibe el corte, para que las pistas terminen donde termina un párrafo o un capítulo; su duración varía entonces más."},
};

}  // namespace

// Returns the constexpr array, which converts to TStringTable. kSpanish has static storage
// duration and internal linkage, so it exists for the whole run. Whatever the returned table
// refers to therefore outlives this call. Calling the function again yields the same data each
// time.
TStringTable SpanishStrings() { return kSpanish; }

}  // namespace loc

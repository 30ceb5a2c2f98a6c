/*
 * Supplies the Swedish text for the program's numbered messages. kSwedish maps each message id to
 * a wide-string translation, and SwedishStrings returns that array as a TStringTable. The array is
 * constexpr with internal linkage from the unnamed namespace, so the function is its only way out
 * of this file. It also lives for the whole program, so a table built from it never outlives its
 * strings. Its entry set differs from the Portuguese one: it has 82, 83 and 137 but not 36.
 */
#include "localization/StringTables.h"

// The Swedish table. It lacks 14-19, 36, 78, 102, 110, 124-126, 139 and
// 148-154, which show in English; the help names those controls as shown.

namespace loc {

namespace {

// Ids are unique keys, but texts may repeat under several ids, such as "Stäng" at 204 and 338 and
// "Längd" at 283, 329 and 356. The order follows feature groups (200-204, 230-235, 250-258 and
// 280-297 appear after 368), so lookups must not rely on sorted ids. Every %s and %d must match
// the placeholders of the same id elsewhere in count, order and type; for example, 348 needs %d,
// %d, %d, %d, %s, %s. 441 is a bare comma separator and is kept identical across languages.
// Adjacent literals in 91, 257 and 490 join into single HTML strings.
constexpr TStringEntry kSwedish[] = {
    {5, L"Lägg till"},
    {6, L"Lägg till filer"},
    {7, L"Lägg till filer i ljudbokens fillista."},
    {8, L"Ta bort"},
    {9, L"Ta bort fil"},
    {10, L"Tar bort den markerade filen från ljudbokens fillista."},
    {11, L"Dela"},
    {12, L"Dela ljudbok"},
    {13, L"Delar upp ljudbokens filer."},
    {20, L"Spårlängd"},
    {21, L"Spårprefix"},
    {22, L"Spår"},
    {23, L"Hjälp"},
    {24, L"Visar hjälp för Korvane."},
    {25, L"Om Korvane"},
    {26, L"Visar information om Korvane."},
    {27, L"Avsluta"},
    {28, L"Avslutar programmet."},
    {29, L"Ljudbokens MP3-filer"},
    {30, L"ID3-tagg"},
    {31, L"Delning"},
    {32, L"Alternativ"},
    {33, L"Förlopp"},
    {34, L"Välkommen till Korvane!"},
    {37, L"Detta är fri programvara och levereras helt utan garanti"},
    {38, L"Korvane är fri programvara under GNU General Public License, version 3 eller senare."},
    {39, L"Ett särskilt tack till:"},
    {40, L"Mer information finns på vår webbplats:"},
    {41, L"Välj målmapp"},
    {42, L"Skrev ”%s”"},
    {43, L"Ljudboken har delats upp."},
    {44, L"Avbrutet av användaren!"},
    {45, L"Ett fel uppstod: %s."},
    {46, L"Lägg till ljudboksfiler"},
    {47, L"Mappen %s är inte tom. Vill du skriva över befintliga filer vid behov?"},
    {48, L"MP3-filer"},
    {49, L"Alla filer"},
    {50, L"Lade till %s."},
    {51, L"Tog bort %s."},
    {52, L"min"},
    {53, L"s"},
    {54, L"ms"},
    {55, L"Minsta spårlängd ändrad till %d minuter."},
    {56, L"Minsta spårlängd ändrad till %d sekunder."},
    {57, L"Delar %s ..."},
    {58, L"Delar ..."},
    {59, L"Avbryt delningen först."},
    {60, L"Vill du verkligen avsluta?"},
    {61, L"Spårens basnamn ändrat till ”%s”."},
    {67, L"Filen %s hittades inte."},
    {68, L"Kunde inte öppna filen %s."},
    {69, L"Mappen %s hittades inte."},
    {70, L"Kunde inte öppna mappen %s."},
    {71, L"Fel vid initiering av ljudavkodaren."},
    {72, L"Fel vid läsning av fil."},
    {73, L"Fel vid skrivning av fil."},
    {74, L"Fel vid öppning av fil."},
    {75, L"Ljudfilen är skadad."},
    {76, L"Fel i delningsmotorn."},
    {77, L"Ett oväntat fel uppstod."},
    {79, L"Vill du spara loggfilen?"},
    {80, L"Spara loggfil"},
    {82, L"https://korvane.example.org"},
    {83, L"https://korvane.example.org"},
    {87, L"Svensk översättning: Korvane-utvecklarna"},
    {90, L"Hjälp för Korvane"},
    {91,
     L"<br><br>"
     L"<h5>Introduktion</h5>"
     L"<p>Korvane delar upp stora MP3-filer i mindre spår utan att koda om dem: ljudramarna kopieras byte "
     L"för byte, så varje spår låter precis som originalet och ingenting går förlorat. Varje klipp läggs i "
     L"en paus i talet, som hittas med tystnadsdetektering, vilket passar ljudböcker, föreläsningar, "
     L"radioteater, poddar och alla andra talinspelningar.</p>"
     L"<p>Korta spår gör långa inspelningar mycket smidigare att använda i bärbara spelare och mobiler: du "
     L"kan hoppa framåt, gå tillbaka och snabbt hitta rätt ställe igen. Korvane kan styras helt med "
     L"tangentbordet och fungerar med skärmläsare som Orca och med skärmförstorare.</p>"
     L"<p><i>Ur beskrivningen av Korvane-projektet.</i></p>"
     L"<h5>Så använder du programmet</h5>"
     L"<p>Korvane gör om en lång inspelning, eller en bok som består av flera MP3-filer, till numrerade "
     L"spår av ungefär den längd du väljer. Två steg räcker:</p>"
     L"<p><b>Först</b> lägger du till en eller flera filer som tillsammans utgör MP3-ljudboken. Filerna "
     L"måste läggas till i rätt ordning.</p>"
     L"<p><b>Sedan</b> startar du den automatiska delningen, väljer en målmapp och följer förloppet.</p>"
     L"<p>Filer kan också dras från filhanteraren till fillistan eller anges på kommandoraden när Korvane "
     L"startas. Flera filer som väljs, släpps eller anges på kommandoraden samtidigt "
     L"sorteras efter namn, med tal i naturlig ordning (Del 2 före Del 10).</p>"
     L"<p>När ett spår har nått spårlängden väntar Korvane på nästa paus som varar minst den minsta längden "
     L"och klipper mitt i den, så spåren blir oftast lite längre än spårlängden. Utan tystnadsdetektering "
     L"klipper programmet exakt vid spårlängden.</p>"
     L"<p>Delningen fungerar även utan fönster: kommandot <tt>korvane-split</tt> tar MP3-filerna och "
     L"flaggor som <tt>--preset audiobook</tt>, <tt>--track-length 600</tt>, <tt>--noise auto</tt> samt "
     L"<tt>-o</tt> för målmappen. <tt>korvane-split --help</tt> visar alla flaggor.</p>"
     L"<h5>Kontrollerna</h5>"
     L"<dl>"
     L"<dt><b>Lägg till filer</b></dt><dd>Öppnar en fildialog där du väljer ljudbokens MP3-filer.</dd>"
     L"<dt><b>Dela ljudbok</b></dt><dd>Frågar efter målmappen och delar upp filerna i listan i spår.</dd>"
     L"<dt><b>Spårlängd</b></dt><dd>Med det här reglaget ställer du in önskad spårlängd mellan 5 sekunder "
     L"och 90 minuter.</dd>"
     L"<dt><b>Hjälp</b></dt><dd>Visar den här sidan.</dd>"
     L"<dt><b>Om Korvane</b></dt><dd>Visar Korvanes version, upphovsrättsmeddelande och webbadress.</dd>"
     L"<dt><b>Avsluta</b></dt><dd>Stänger Korvane.</dd>"
     L"<dt><b>Förinställningar</b></dt><dd>Ljudbok (pauser på minst 1,4 sekunder), Podcast "
     L"(pauser på minst 0,8 sekunder, extra tystnad vid varje klipp), Tidsbaserad (klipp exakt vid "
     L"spårlängden) och Pausbaserad (ett klipp vid varje paus på minst 2,5 sekunder) ställer in alla "
     L"delningsalternativ på en gång, de som söker pauser med automatisk brusnivå; ändrar du själv ett alternativ väljs Anpassade "
     L"inställningar.</dd>"
     L"<dt><b>Split in the middle of a silence section</b></dt><dd>När rutan är markerad läggs klippen i "
     L"pauser; annars klipper Korvane exakt vid spårlängden.</dd>"
     L"<dt><b>Brusnivå</b></dt><dd>Anger hur tyst en paus måste vara: ”låg” godtar bara nästan total "
     L"tystnad, ”medel” passar de flesta inspelningar och ”hög” godtar även sus och bakgrundsbrus. "
     L"”Automatisk” mäter inspelningens eget bakgrundsbrus och talnivå under den senaste minuten och lägger "
     L"tystnadströskeln mellan dem. Därför fungerar den lika bra på svaga som på brusiga "
     L"inspelningar.</dd>"
     L"<dt><b>Minsta längd</b></dt><dd>Så länge måste en paus minst vara för att få ett klipp; kortare "
     L"pauser, som andningen mellan två meningar, hoppas över.</dd>"
     L"<dt><b>Insert additional silence before and after split</b></dt><dd>Rutan lägger till en kort "
     L"tystnad vid varje klipp, så att inget spår börjar eller slutar tvärt.</dd>"
     L"<dt><b>ID3-tagg</b></dt><dd>På den här sidan anger du titel, album, författare, genre och kommentar "
     L"som skrivs in i varje spår, och var spårnumret hamnar i titeln.</dd>"
     L"<dt><b>Alternativ</b></dt><dd>På den här sidan väljer du språk, om inställningar sparas, om en "
     L"spellista skapas, om flera filer slås ihop före delningen och var spåren sparas.</dd>"
     L"</dl>"
     L"<h5>Kortkommandon</h5>"
     L"<dl>"
     L"<dt><b>I huvudfönstret</b></dt>"
     L"<dd>Lägg till filer: Ctrl + O</dd>"
     L"<dd>Ta bort markerad fil: Delete</dd>"
     L"<dd>Dela: Ctrl + S</dd>"
     L"<dd>Förhandsvisning: Ctrl + P</dd>"
     L"<dd>Avbryt delningen: Esc</dd>"
     L"<dd>Hjälp: F1</dd>"
     L"<dd>Avsluta: Alt + F4</dd>"
     L"<dd>Nästa eller föregående sida: Ctrl + Tab eller Ctrl + Page Down, Ctrl + Skift + Tab eller Ctrl + Page Up</dd>"
     L"<dt><b>I förhandsvisningen</b></dt>"
     L"<dd>Föregående eller nästa snitt: vänster- eller högerpil</dd>"
     L"<dd>Spela eller stoppa snittet: Mellanslag</dd>"
     L"<dd>Flytta det valda snittet: dra det (det hamnar i närmaste paus; med Skift nedtryckt exakt där det släpps) eller Ctrl + vänster- eller högerpil (en tiondels sekund; med Skift en sekund)</dd>"
     L"<dd>Lägg till ett snitt: dubbelklick, Insert eller A (vid uppspelningsplatsen under uppspelning)</dd>"
     L"<dd>Ta bort det valda snittet: Delete</dd>"
     L"<dd>Byt namn på ett spår: F2, Retur eller dubbelklick i listan</dd>"
     L"<dd>Ångra eller gör om en ändring: Ctrl + Z, Ctrl + Y</dd>"
     L"<dd>Zooma översikten: Ctrl + hjul, + och −</dd>"
     L"<dd>Dela den redigerade planen: Dela (Dela i huvudfönstret gör samma sak)</dd>"
     L"<dd>Stäng förhandsvisningen: Esc</dd>"
     L"</dl>"},
    {92, L"Vi behöver din hjälp:\nProgrammets svenska översättning är ännu inte komplett.\nKontakta utvecklarna och stöd projektet."},
    {93, L"Förinställningar"},
    {94, L"Ljudbok"},
    {95, L"Podcast (korta pauser med bakgrundsbrus)"},
    {96, L"Tidsbaserad (exakt delning utan tystnadsdetektering)"},
    {97, L"Pausbaserad (delning vid varje paus)"},
    {98, L"Anpassade inställningar"},
    {99, L"så kort som möjligt"},
    {100, L"Delningsalternativ"},
    {101, L"Tystnadsdetektering"},
    {103, L"Definition av tystnad"},
    {104, L"Brusnivå"},
    {105, L"låg"},
    {106, L"medel"},
    {107, L"hög"},
    {108, L"automatisk"},
    {109, L"Minsta längd"},
    {111, L"Automatiskt läge"},
    {112, L"Standardinställningar"},
    {113, L"Alternativ för skapande"},
    {114, L"Skapa ID3-taggar"},
    {115, L"Version"},
    {116, L"ID3v1.1"},
    {117, L"ID3v2.3"},
    {118, L"ID3v1.1 och ID3v2.3"},
    {119, L"Innehåll"},
    {120, L"Skapa titel från ljudfilens namn"},
    {121, L"Skapa albumnamn från titeln"},
    {122, L"Titel"},
    {123, L"Album"},
    {127, L"Författare"},
    {128, L"Kommentar"},
    {129, L"Exempel:"},
    {130, L"Spårnumrets position"},
    {131, L"Lägg till spårnummer i början av titeln"},
    {132, L"Lägg till spårnummer i slutet av titeln"},
    {133, L"Spårnummerformat"},
    {134, L"inga inledande nollor"},
    {135, L"2 siffror"},
    {136, L"3 siffror"},
    {137, L"4 siffror"},
    {138, L"Allmänt"},
    {140, L"Filhantering"},
    {141, L"Mapphantering"},
    {142, L"Spara inställningar och kom ihåg mappar"},
    {143, L"Slå ihop filer före delning"},
    {144, L"Dela filer separat"},
    {145, L"Skapa spellista"},
    {146, L"Skapa automatiskt en undermapp för de delade filerna i målmappen"},
    {147, L"Använd källmappen som standardmål"},
    {155, L"Vid delning till den här mappen skulle källfilen %s skrivas över av ett spår. Välj en annan målmapp."},
    {320, L"Förhandsvisning"},
    {321, L"Förhandsvisa delningen"},
    {322, L"Visar var varje klipp hamnar och låter dig lyssna på det innan något skrivs"},
    {323, L"Förhandsvisning av delningen"},
    {324, L"Analyserar inspelningen ..."},
    {325, L"%d spår planerade; %d av %d klipp hamnar i en paus."},
    {326, L"Nr"},
    {327, L"Filnamn"},
    {328, L"Start"},
    {329, L"Längd"},
    {330, L"Klipp"},
    {331, L"paus på %s s"},
    {332, L"ingen paus hittades"},
    {333, L"vid spårlängden"},
    {334, L"slutet av inspelningen"},
    {335, L"Spela"},
    {336, L"Stoppa"},
    {337, L"Uppdatera"},
    {338, L"Stäng"},
    {339, L"Ingen ljudutgång hittades (PulseAudio eller ALSA), så klippet kan inte spelas här."},
    {340, L"Spelar 3 sekunder före och 3 sekunder efter det valda klippet (Mellanslag)"},
    {341, L"Planerar delningen på nytt med huvudfönstrets nuvarande inställningar"},
    {342, L"Klipp mellan spår %d och %d vid %s: %s"},
    {343, L"Välj ett klipp i diagrammet eller i listan för att zooma in på det."},
    {344, L"Blått: nivå per sekund · orange linje: tystnadströskel · prickade linjer: spårlängd · grönt: klipp i en paus · rött: klipp utan paus. Vänster/Höger: föregående/nästa klipp, Mellanslag: spela."},
    {345, L"Analysen misslyckades: %s"},
    {346, L"Ljudet kunde inte spelas."},
    {347, L"Bokens källor eller inställningar har ändrats sedan dess spår skrevs i %s."},
    {348, L"Böcker delade: %d, överhoppade: %d, misslyckade: %d. Spår skrivna: %d, ljud: %s, tidsåtgång: %s."},
    {349, L"Misslyckade: %s"},
    {350, L"Katalogen %s kunde inte skapas."},
    {351, L"Lägg till mapp"},
    {352, L"Lägg till varje bok i en mapp och dess undermappar i kön."},
    {353, L"%s innehåller inga MP3-filer."},
    {354, L"Bok"},
    {355, L"Filer"},
    {356, L"Längd"},
    {357, L"Status"},
    {358, L"väntar"},
    {359, L"delar …"},
    {360, L"%d spår skrivna"},
    {361, L"överhoppad: redan delad"},
    {362, L"misslyckades: %s"},
    {363, L"avbruten"},
    {364, L"Bok %d av %d: %s – spår %d"},
    {365, L"Töm kön"},
    {366, L"Kö"},
    {367, L"Välj en mapp med ljudböcker"},
    {368, L"Välj vart böckernas mappar ska"},
    {230, L"%s är inte en vanlig fil."},
    {231, L"Inget spår skrevs: ingen MPEG-ljudram hittades i filerna."},
    {232, L"Filen %s finns mer än en gång i listan; den delas varje gång."},
    {233, L"Spårprefixet får inte innehålla styrtecken som radbrytningar eller tabbar."},
    {234, L"Spårfilen %s finns redan."},
    {200, L"Spår: %d. Mapp: %s"},
    {201, L"Ljudboken delades, men ingen paus hittades där ett klipp skulle ha gjorts."},
    {202, L"Mycket längre än den önskade spårlängden: %s"},
    {203, L"Öppna mapp"},
    {204, L"Stäng"},
    {280, L"Avbrutet av användaren! %d spår blev klara; de finns i %s."},
    {281, L"Spår %d – fil %d av %d"},
    {282, L"Fil"},
    {283, L"Längd"},
    {284, L"Format"},
    {285, L"Titel / album"},
    {286, L"%d kbit/s"},
    {287, L"VBR ~%d kbit/s"},
    {288, L"mono"},
    {289, L"stereo"},
    {290, L"oläslig"},
    {291, L"%s kan inte läsas (%s)."},
    {292, L"inget MPEG-ljud hittades"},
    {293, L"%s finns redan i listan."},
    {294, L"%s totalt – cirka %d spår"},
    {295, L"%s totalt"},
    {296, L"läser …"},
    {250, L"Kapitel"},
    {251, L"Kopiera källans omslagsbild"},
    {252, L"Spårnummer med totalt antal (3/12)"},
    {253, L"Dela långa kapitel i pauser"},
    {254, L"Omslagsbilden i %s är större än 16 MB; spåren får ingen."},
    {255, L"Några kapitelmarkeringar i %s sorterades eller utelämnades (i fel ordning, dubbla, efter ljudets slut eller med ogiltig tid)."},
    {256, L"%s har inga kapitelmarkeringar."},
    {380, L"Kapitel"},
    {381, L"Ingen engelsk talmodell är installerad (pocketsphinx-en-us): kapitlen i %s hittas enbart genom pauserna och numreras efter sin plats."},
    {382, L"Kapitel (hittade i talet)"},
    {383, L"Hitta kapitlen i talet"},
    {257,
     L"<h5>Kapitel, omslagsbild och album</h5><p>Korvane läser taggarna i den första filen: dess album och "
     L"författare blir spårens album och artist om du inte anger andra på sidan ID3-taggar, och dess "
     L"omslagsbild kopieras oförändrad till varje spår (om du inte avmarkerar \"Kopiera källans "
     L"omslagsbild\"). När filerna har kapitelmarkeringar (ID3v2-kapitel eller ett CUE-blad med samma namn "
     L"bredvid MP3-filen) väljer du förinställningen \"Kapitel\": varje kapitel börjar ett nytt spår vid "
     L"närmaste ram och ger det sin titel. Med \"Dela långa kapitel i pauser\" delas kapitel som är längre "
     L"än spårlängden dessutom i pauser. Undermappen och spellistan får albumets namn när taggarna anger "
     L"ett.</p>"},
    {258, L"vid en kapitelmarkering"},
    {297, L"inte en vanlig fil"},
    {235, L"%d av filerna finns redan i listan; de lades inte till igen."},
    {470, L"Mäter ljudstyrkan i %s…"},
    {471, L"%s LUFS"},
    {472, L"tyst"},
    {480, L"Den automatiska tystnadsdetekteringen misslyckades. Minska tystnadens minsta längd (--min-silence) eller kontrollera din MP3-källfil."},
    {481, L"vid en markering i CUE-filen"},
    {482, L"vid ett kapitelbyte som hittats i talet"},
    {483, L"placerat för hand"},
    {484, L"%d spår planerade; %d klipp vid kapitelmarkeringar, %d av de övriga %d i en paus."},
    {485, L"Blått: nivå per sekund · orange linje: tystnadströskel · prickade linjer: spårlängd · grönt: klipp i en paus · brunt: klipp vid en kapitelmarkering · rött: klipp utan paus. Vänster/Höger: föregående/nästa klipp, Mellanslag: spela."},
    {486, L"Kapitel som är mycket längre än den önskade spårlängden: %s. ”Dela långa kapitel i pauser” skulle dela dem ytterligare."},
    {300, L"%s är ingen MPEG Layer III-fil: dess ljudstyrka kan inte ändras utan omkodning, så dess ramar kopieras oförändrade."},
    {301, L"%s får mindre förstärkning än en jämn ljudstyrka kräver, så att dess toppar inte klipps."},
    {302, L"ReplayGain-taggarna kunde inte skrivas till %s."},
    {303, L"Jämna ut ljudstyrkan"},
    {304, L"Skriv ReplayGain-taggar"},
    {305, L"Ljudstyrka"},
    {306, L"För varje fil nära -18 LUFS i hela steg om 1,5 dB, utan omkodning"},
    {307, L"Mäter varje spår som det skrivits och sparar dess spår- och albumförstärkning för spelare som nivellerar efter dem"},
    {490,
     L"<h5>Ett helt bibliotek på en gång</h5><p><b>Lägg till mapp</b> (eller en mapp som släpps på "
     L"fillistan) listar varje bok i mappen och dess undermappar på sidan \"Kö\": varje mapp som "
     L"innehåller MP3-filer är en bok, med filerna i naturlig ordning. En rad visar boken, antalet filer,"
     L" längden (den fylls i när den har lästs) och statusen. Så länge kön innehåller böcker delar "
     L"<b>Dela ljudbok</b> alla med de aktuella inställningarna, flera samtidigt: du väljer ett mål, och "
     L"varje boks spår hamnar i en egen mapp där, med bokens eget album, författare, omslag och kapitel. "
     L"Ett förloppsfönster visar boken och spåret som pågår, varje rad berättar hur dess bok slutade, och"
     L" en sammanfattning avslutar körningen. En bok som redan delats med samma filer och inställningar "
     L"hoppas över. När en boks mapp innehåller spår från en tidigare körning med andra filer eller "
     L"inställningar erbjuder Korvane att ersätta dem. Avbryt stoppar böckerna som delas, och de lämnar "
     L"inga spår efter sig; färdiga böcker finns kvar. \"Töm kön\" tömmer kön.</p>"},
    {491,
     L"Mapparna för %d böcker innehåller spår från en tidigare körning med andra filer eller "
     L"inställningar. Vill du dela dessa böcker igen och ersätta spåren?"},
    {492, L"Ersätt spår"},
    {493, L"Behåll spår"},
    {494, L"%d av dess filer skulle ersättas: %s"},
    {495, L"Ingen av dess filer har namnet på ett spår eller på spellistan från den här körningen."},
    {496, L"Vill du ta bort spåren från den avbrutna körningen?"},
    {497, L"Ta bort spår"},
    {498, L"Spåren från den avbrutna körningen togs bort från %s."},
    {499, L"Mappen %s kunde inte öppnas: ingen filhanterare hittades som kan visa den."},
    {510, L"Delar boken i spåren som planerats här, med klippen som de redigerats."},
    {511, L"Dra ett klipp för att flytta det till närmaste paus (håll ned Skift för att placera det exakt); dubbelklick eller Insert: lägg till ett klipp, Delete: ta bort det, F2: byt namn på spåret, Ctrl+Z/Ctrl+Y: ångra/gör om, Ctrl+hjul, + och −: zooma."},
    {512, L"Titel"},
    {513, L"Redigerad plan, %d spår: %d klipp placerade för hand, %d vid kapitelmarkeringar, %d av de övriga %d i en paus."},
    {514, L"Lägg till ett klipp här"},
    {515, L"Ta bort detta klipp"},
    {516, L"Ångra"},
    {517, L"Gör om"},
    {518, L"Titel för spår %d:"},
    {519, L"Byt namn på spår"},
    {520, L"Klippen som redigerats för hand i förhandsvisningen går förlorade. Kasta de redigerade klippen?"},
    {521, L"Kasta klipp"},
    {522, L"Fortsätt redigera"},
    {523, L"Svart: klipp placerat för hand. Dra ett klipp för att flytta det; diagrammens verktygstips visar de övriga ändringarna."},
    {440, L"Avbryt"},
    {441, L","},
    {442, L"Den här delningen skulle skriva cirka %d spår. Dela ändå?"},
    {443, L"Det valda språket gäller från nästa start av Korvane."},
    {444, L"Det behålls bara när ”Spara inställningar och kom ihåg mappar” är på."},
    {445, L"En förinställning ställer in alla alternativ på den här sidan på en gång; ändrar du ett alternativ för hand byts till ”Anpassade inställningar”."},
    {446, L"Längden ett spår minst når: snittet hamnar i nästa passande paus efter den, eller exakt där utan tystnadsdetektering."},
    {447, L"Spårlängden i minuter att skriva in; reglaget erbjuder även längder i sekunder."},
    {448, L"Klipp i en paus i talet i stället för mitt i ett ord."},
    {449, L"Vad som räknas som tystnad: ”automatisk” mäter inspelningens eget bakgrundsbrus; de andra nivåerna är fasta."},
    {450, L"Hur länge en paus måste vara för att få ett snitt; kortare pauser, som ett andetag, hoppas över."},
    {451, L"Lägger till en kort tystnad vid varje snitt, så att inget spår börjar eller slutar tvärt."},
    {452, L"Kapitel som är längre än spårlängden delas vidare i pauser; alternativen nedan gäller för dem."},
    {453, L"Klipper i första pausen längre än 1,4 s när spårlängden är nådd. Passar de flesta upplästa böcker."},
    {454, L"Klipper i pauser längre än 0,8 s och lägger in tystnad vid varje snitt. För livligt samtal med bakgrundsljud."},
    {455, L"Klipper exakt vid spårlängden, utan att leta efter pauser."},
    {456, L"Klipper vid varje paus längre än 2,5 s: ett spår per del av inspelningen."},
    {457, L"Alternativen så som du ställer in dem nedan."},
    {458, L"Varje kapitelmarkering i boken börjar ett spår; tystnadsdetekteringen gäller bara långa kapitel som delas vidare."},
    {459, L"Spårlängd: %s"},
    {460, L"”Kapitel” väntar på en bok med kapitelmarkeringar; tills dess gäller alternativen nedan."},
    {461, L"Listan har inga kapitelmarkeringar nu: delningsalternativen är ”Anpassade inställningar” tills en bok med kapitel listas."},
    {420, L"Visa taggar och kapitel"},
    {421, L"Kapitel"},
    {422, L"Start"},
    {423, L"Släpp MP3-filer eller mappar här"},
    {424, L"Lade till %d filer: %s."},
    {425, L"”Dela filer separat” är på: varje fils spår namnges efter filen, så titel och album tas från filnamnen."},
    {426, L"Använd bokens genre: %s"},
    {427, L"Omslag: %d × %d pixlar"},
    {428, L"Inga kapitelmarkeringar."},
    {429, L"från CUE-filen %s"},
    {430, L"Inget omslag"},
    {431, L"Läser %s … delningen startar så snart filen är läst."},
    {530, L"Filerna eller alternativen har ändrats sedan den här planen gjordes."},
    {531, L"Analyserar inspelningen: %d %%"},
    {532, L"Analysen avbröts. ”Uppdatera” startar den igen."},
    {533, L"Läser nivåerna till diagrammet: %d %%"},
    {534, L"Spara plan…"},
    {535, L"Öppna plan…"},
    {536, L"Sparar de planerade spåren som en CUE-fil, för att dela på samma sätt igen eller redigera för hand"},
    {537, L"Planerar delningen vid markeringarna i en CUE-fil"},
    {538, L"CUE-filer"},
    {539, L"Planen kunde inte sparas: %s"},
    {540, L"CUE-filen %s kunde inte läsas: %s"},
    {541, L"CUE-filen %s nämner filen ”%s”, som inte finns i fillistan. Ingenting ändrades."},
    {542, L"Planen sparades som %s."},
    {543, L"Klippen följer CUE-filen %s."},
    {544, L"Flytta kapitelmarkeringar till närmaste paus inom"},
    {545, L"Kapitelmarkeringar från butiker och rippningsprogram ligger ofta några sekunder fel. Varje markering flyttas till närmaste paus inom så många sekunder, dit ett klipp i pausen skulle hamna, så att inget ord klipps av."},
    {546, L"”%s” flyttades från %s till %s (%s s), in i en paus på %s s."},
    {547, L"Kapitelmarkeringar flyttade till pauser: %d av %d."},
    {550, L"Kapitlen hittas i talet: en lång paus, en kort talad rubrik (”Kapitel sju”) och en paus till börjar ett spår, som får rubrikens namn eller numreras efter sin plats."},
    {551, L"Dela vid kapitel som hittas i bokens pauser och talade rubriker i stället för vid dess egna kapitelmarkeringar."},
    {552, L"Känn igen engelska rubriker"},
    {553, L"Lyssnar på varje rubrik med den engelska taligenkänningen och ger spåret dess namn (”Chapter 7”). Stäng av för böcker på andra språk: deras kapitel numreras då efter sin plats."},
    {554, L"Letar efter kapitlen i %s ..."},
    {555, L"<h5>Kapitel som hittas i talet</h5><p>En bok utan kapitelmarkeringar får förinställningen ”Kapitel (hittade i talet)”: Korvane lyssnar på hela boken och lär sig dess egna pauser; ett kapitel börjar där en paus som är lång för just den boken följs av ett kort utrop (”Kapitel sju”, ”Del två”) och en paus till. Varje spår börjar i pausen före sin rubrik. Med ”Känn igen engelska rubriker” namnger den engelska taligenkänningen (pocketsphinx med modellen en-us) spåren efter rubrikerna; för böcker på andra språk, eller utan modellen, numreras kapitlen efter sin plats. En bok med kapitelmarkeringar behåller dem om du inte kryssar i ”Hitta kapitlen i talet”. Förhandsvisningen visar de hittade kapitlen innan något skrivs.</p>"},
    {556, L"Listan har inga kapitelmarkeringar nu: ”Kapitel” hittar kapitlen i talet."},
    {557, L"Rosa: kapitel som hittats i talet."},
    {558, L"vid ett kapitel som hittats i talet: %s (%s)"},
    {559, L"hörd rubrik: ”%s”"},
    {560, L"lång paus och kort utrop"},
    {573, L"Letar efter kapitlen i %s: %d %%"},
    {580, L"Klipp vid den längsta pausen inom"},
    {581, L"minuter efter spårlängden"},
    {582, L"Av: den första pausen efter spårlängden får klippet. På: av pauserna inom så många minuter efter den får den längsta klippet, så att spåren slutar där ett stycke eller ett kapitel slutar; spårens längd varierar då mer."},
};

}  // namespace

// Returns the Swedish table by converting the constant array to TStringTable; it reads no settings
// and holds no state, so repeated calls start from the same fixed set of entries. Because the
// array has static storage duration and is constexpr, it is initialized at compile time, so
// calling this during startup, before other globals are set up, does not meet an uninitialized
// table. Adding an entry only needs a new initializer line above; the element count, and so the
// table's size, follows from the initializer.
TStringTable SwedishStrings() { return kSwedish; }

}  // namespace loc

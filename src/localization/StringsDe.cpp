/*
 * The German texts of the catalog, kept as one fixed array and handed out as a span.
 * FindStringTable returns it for "de", and CLocalStrings inserts it into its current map. Each
 * identifier it lacks, such as 0 to 4, 35 and 36, comes from the English fallback. Entry order
 * does not matter for lookup, since the texts go into a std::map; if an identifier appeared twice,
 * InsertStrings would keep the first text.
 */
#include "localization/StringTables.h"

// The German table. It has no text 36: the rights notice stays in English.

namespace loc {

namespace {

// Each text must carry the same directives in the same order as the English text with its
// identifier, because FillDirectives fills them by position. Text 342 takes two numbers and then
// two texts, and "%d %%" in text 531 with the value 42 becomes "42 %". A value with no directive
// is dropped, and a directive with no value is printed as written. Text 441 is never shown on its
// own: FormatDecimal puts it in place of the decimal point, so 2.1 becomes "2,1".
constexpr TStringEntry kGerman[] = {
    {5, L"Hinzufügen"},
    {6, L"Dateien hinzufügen"},
    {7, L"Dateien zur Liste der Hörbuchdateien hinzufügen."},
    {8, L"Entfernen"},
    {9, L"Datei entfernen"},
    {10, L"Entfernt die ausgewählte Datei aus der Liste der Hörbuchdateien."},
    {11, L"Aufteilen"},
    {12, L"Hörbuch aufteilen"},
    {13, L"Teilt die Hörbuchdateien auf."},
    {14, L"Verbinden"},
    {15, L"Hörbuchdateien verbinden"},
    {16, L"Führt alle MP3-Dateien zu einer einzigen zusammen."},
    {17, L"Nach oben"},
    {18, L"Nach unten"},
    {19, L"Alle entfernen"},
    {20, L"Tracklänge"},
    {21, L"Track-Präfix"},
    {22, L"Track"},
    {23, L"Hilfe"},
    {24, L"Zeigt die Hilfe zu Korvane an."},
    {25, L"Über Korvane"},
    {26, L"Zeigt Informationen über Korvane an."},
    {27, L"Beenden"},
    {28, L"Beendet das Programm."},
    {29, L"Hörbuch-MP3-Dateien"},
    {30, L"ID3-Tag"},
    {31, L"Aufteilen"},
    {32, L"Optionen"},
    {33, L"Fortschritt"},
    {34, L"Willkommen bei Korvane!"},
    {37, L"Dies ist freie Software und wird ohne jegliche Gewährleistung bereitgestellt"},
    {38, L"Korvane ist freie Software unter der GNU General Public License, Version 3 oder neuer."},
    {39, L"Besonderer Dank an:"},
    {40, L"Weitere Informationen finden Sie auf unserer Website:"},
    {41, L"Zielordner auswählen"},
    {42, L"„%s“ geschrieben"},
    {43, L"Das Hörbuch wurde erfolgreich aufgeteilt."},
    {44, L"Vom Benutzer abgebrochen!"},
    {45, L"Ein Fehler ist aufgetreten: %s."},
    {46, L"Hörbuchdateien hinzufügen"},
    {47, L"Der Ordner %s ist nicht leer. Vorhandene Dateien bei Bedarf überschreiben?"},
    {48, L"MP3-Dateien"},
    {49, L"Alle Dateien"},
    {50, L"%s hinzugefügt."},
    {51, L"%s entfernt."},
    {52, L"min"},
    {53, L"s"},
    {54, L"ms"},
    {55, L"Minimale Tracklänge auf %d Minuten geändert."},
    {56, L"Minimale Tracklänge auf %d Sekunden geändert."},
    {57, L"%s wird aufgeteilt ..."},
    {58, L"Wird aufgeteilt ..."},
    {59, L"Bitte brechen Sie zuerst das Aufteilen ab."},
    {60, L"Möchten Sie das Programm wirklich beenden?"},
    {61, L"Grundname der Tracks in „%s“ geändert."},
    {67, L"Datei %s nicht gefunden."},
    {68, L"Datei %s konnte nicht geöffnet werden."},
    {69, L"Ordner %s nicht gefunden."},
    {70, L"Ordner %s konnte nicht geöffnet werden."},
    {71, L"Fehler beim Initialisieren des Audio-Decoders."},
    {72, L"Fehler beim Lesen der Datei."},
    {73, L"Fehler beim Schreiben der Datei."},
    {74, L"Fehler beim Öffnen der Datei."},
    {75, L"Die Audio-Eingabedatei ist beschädigt."},
    {76, L"Interner Fehler beim Aufteilen."},
    {77, L"Ein unerwarteter Fehler ist aufgetreten."},
    {78, L"Die automatische Stilleerkennung ist fehlgeschlagen. Bitte verringern Sie die Mindestdauer der Stille auf der Seite „Aufteilen“ oder prüfen Sie Ihre MP3-Quelldatei."},
    {79, L"Möchten Sie die Protokolldatei speichern?"},
    {80, L"Protokolldatei speichern"},
    {82, L"https://korvane.example.org"},
    {83, L"https://korvane.example.org"},
    {87, L"Deutsche Übersetzung: die Korvane-Entwickler"},
    {90, L"Korvane-Hilfe"},
    {91,
     L"<br><br>"
     L"<h5>Einführung</h5>"
     L"<p>Korvane teilt große MP3-Dateien in kleinere Tracks auf, ohne sie neu zu kodieren: Die Audio-Frames "
     L"werden Byte für Byte kopiert, sodass jeder Track genau wie das Original klingt und nichts verloren "
     L"geht. Jeder Schnitt liegt in einer Sprechpause, die die Stilleerkennung findet; das passt zu "
     L"Hörbüchern, Vorlesungen, Hörspielen, Podcasts und allen anderen Sprachaufnahmen.</p>"
     L"<p>Kurze Tracks machen lange Aufnahmen auf tragbaren Playern und Smartphones viel handlicher: Sie "
     L"können vor- und zurückspringen und finden Ihre Stelle schnell wieder. Korvane lässt sich vollständig "
     L"mit der Tastatur bedienen und funktioniert mit Bildschirmlesern wie Orca und mit Bildschirmlupen.</p>"
     L"<p><i>Aus der Beschreibung des Korvane-Projekts.</i></p>"
     L"<h5>Bedienung des Programms</h5>"
     L"<p>Korvane macht aus einer langen Aufnahme oder einem Buch, das aus mehreren MP3-Dateien besteht, "
     L"nummerierte Tracks von ungefähr der gewünschten Länge. Dafür genügen zwei Schritte:</p>"
     L"<p><b>Erstens</b> fügen Sie eine oder mehrere Dateien hinzu, die zusammen das MP3-Hörbuch bilden. Die "
     L"Dateien müssen in der richtigen Reihenfolge hinzugefügt werden.</p>"
     L"<p><b>Zweitens</b> starten Sie das automatische Aufteilen, wählen einen Zielordner und verfolgen den "
     L"Fortschritt.</p>"
     L"<p>Dateien lassen sich auch aus dem Dateimanager auf die Dateiliste ziehen oder beim Start von "
     L"Korvane auf der Befehlszeile angeben. "
     L"Mehrere auf einmal ausgewählte, abgelegte oder auf der Befehlszeile angegebene Dateien werden nach Namen sortiert, Zahlen in "
     L"natürlicher Reihenfolge (Teil 2 vor Teil 10).</p>"
     L"<p>Sobald ein Track die Tracklänge erreicht hat, wartet Korvane auf die nächste Pause, die mindestens "
     L"die Mindestdauer lang ist, und schneidet in ihrer Mitte; die Tracks sind daher meist etwas länger "
     L"als die Tracklänge. Ohne Stilleerkennung wird genau bei der Tracklänge geschnitten.</p>"
     L"<p>Das Aufteilen geht auch ohne Fenster: Der Befehl <tt>korvane-split</tt> nimmt die MP3-Dateien und "
     L"Optionen wie <tt>--preset audiobook</tt>, <tt>--track-length 600</tt>, <tt>--noise auto</tt> und "
     L"<tt>-o</tt> für den Zielordner entgegen. <tt>korvane-split --help</tt> listet alle Optionen auf.</p>"
     L"<h5>Die Bedienelemente</h5>"
     L"<dl>"
     L"<dt><b>Dateien hinzufügen</b></dt><dd>Öffnet einen Dateidialog, in dem Sie die MP3-Dateien des "
     L"Hörbuchs auswählen.</dd>"
     L"<dt><b>Hörbuch aufteilen</b></dt><dd>Fragt nach dem Zielordner und teilt die aufgelisteten Dateien "
     L"in Tracks auf.</dd>"
     L"<dt><b>Tracklänge</b></dt><dd>Mit diesem Schieberegler stellen Sie die gewünschte Tracklänge "
     L"zwischen 5 Sekunden und 90 Minuten ein.</dd>"
     L"<dt><b>Hilfe</b></dt><dd>Zeigt diese Seite an.</dd>"
     L"<dt><b>Über Korvane</b></dt><dd>Zeigt die Version von Korvane, den Copyright-Hinweis und die "
     L"Webadresse an.</dd>"
     L"<dt><b>Beenden</b></dt><dd>Schließt Korvane.</dd>"
     L"<dt><b>Voreinstellungen</b></dt><dd>„Hörbuch“ (Pausen ab 1,4 Sekunden), „Podcast“ "
     L"(Pausen ab 0,8 Sekunden, zusätzliche Stille an jedem Schnitt), „Zeitbasiert“ (Schnitt genau bei der "
     L"Tracklänge) und „Pausenbasiert“ (ein Schnitt an jeder Pause ab 2,5 Sekunden) setzen alle Optionen "
     L"zum Aufteilen auf einmal, die pausensuchenden mit dem automatischen Geräuschpegel; ändern Sie selbst eine Option, wird "
     L"„Eigene Einstellungen“ gewählt.</dd>"
     L"<dt><b>In der Mitte einer stillen Passage aufteilen</b></dt><dd>Ist dies eingeschaltet, liegen die "
     L"Schnitte in Pausen; ist es ausgeschaltet, schneidet Korvane genau bei der Tracklänge.</dd>"
     L"<dt><b>Geräuschpegel</b></dt><dd>Legt fest, wie leise eine Pause sein muss: „niedrig“ lässt nur "
     L"nahezu völlige Stille gelten, „mittel“ passt zu den meisten Aufnahmen und „hoch“ akzeptiert auch "
     L"Rauschen und Hintergrundgeräusche. „Automatisch“ misst laufend über die letzte Minute das "
     L"Hintergrundgeräusch und die Sprachlautstärke der Aufnahme selbst und legt die Stilleschwelle "
     L"zwischen beide. Dadurch funktioniert es bei leisen und bei verrauschten Aufnahmen gleichermaßen.</dd>"
     L"<dt><b>Mindestdauer</b></dt><dd>So lange muss eine Pause mindestens dauern, damit dort geschnitten "
     L"wird; kürzere Pausen, etwa das Atemholen zwischen zwei Sätzen, werden übergangen.</dd>"
     L"<dt><b>Vor und nach jedem Schnitt zusätzliche Stille einfügen</b></dt><dd>Fügt an jedem Schnitt eine "
     L"kurze Stille ein, damit kein Track abrupt beginnt oder endet.</dd>"
     L"<dt><b>ID3-Tag</b></dt><dd>Auf dieser Seite legen Sie Titel, Album, Autor, Genre und Kommentar fest, "
     L"die in jeden Track geschrieben werden, und wo die Tracknummer im Titel steht.</dd>"
     L"<dt><b>Optionen</b></dt><dd>Auf dieser Seite wählen Sie die Sprache, ob Einstellungen gespeichert "
     L"werden, ob eine Wiedergabeliste geschrieben wird, ob mehrere Dateien vor dem Aufteilen "
     L"zusammengeführt werden und wo die Tracks abgelegt werden.</dd>"
     L"</dl>"
     L"<h5>Tastenkürzel</h5>"
     L"<dl>"
     L"<dt><b>Im Hauptfenster</b></dt>"
     L"<dd>Dateien hinzufügen: Strg + O</dd>"
     L"<dd>Ausgewählte Datei entfernen: Entf</dd>"
     L"<dd>Aufteilen: Strg + S</dd>"
     L"<dd>Vorschau: Strg + P</dd>"
     L"<dd>Aufteilen abbrechen: Esc</dd>"
     L"<dd>Hilfe: F1</dd>"
     L"<dd>Beenden: Alt + F4</dd>"
     L"<dd>Nächste oder vorige Seite: Strg + Tab oder Strg + Bild ab, Strg + Umschalt + Tab oder Strg + Bild auf</dd>"
     L"<dt><b>In der Vorschau</b></dt>"
     L"<dd>Voriger oder nächster Schnitt: Pfeil links oder rechts</dd>"
     L"<dd>Schnitt abspielen oder anhalten: Leertaste</dd>"
     L"<dd>Gewählten Schnitt verschieben: ziehen (er landet in der nächsten Pause; mit gedrückter Umschalttaste genau an der Stelle) oder Strg + Pfeil links oder rechts (eine Zehntelsekunde; mit Umschalttaste eine Sekunde)</dd>"
     L"<dd>Schnitt hinzufügen: Doppelklick, Einfg oder A (an der Abspielstelle, während abgespielt wird)</dd>"
     L"<dd>Gewählten Schnitt löschen: Entf</dd>"
     L"<dd>Track umbenennen: F2, Eingabetaste oder Doppelklick in der Liste</dd>"
     L"<dd>Bearbeitung rückgängig machen oder wiederholen: Strg + Z, Strg + Y</dd>"
     L"<dd>Übersicht zoomen: Strg + Mausrad, + und −</dd>"
     L"<dd>Bearbeiteten Plan aufteilen: Aufteilen (das Aufteilen im Hauptfenster tut dasselbe)</dd>"
     L"<dd>Vorschau schließen: Esc</dd>"
     L"</dl>"},
    {92, L"Ihre Hilfe wird gebraucht:\nDie deutsche Übersetzung des Programms ist noch unvollständig.\nBitte kontaktieren Sie die Autoren und unterstützen Sie das Projekt."},
    {93, L"Voreinstellungen"},
    {94, L"Hörbuch"},
    {95, L"Podcast (kurze Pausen mit Hintergrundgeräuschen)"},
    {96, L"Zeitbasiert (exaktes Aufteilen ohne Stilleerkennung)"},
    {97, L"Pausenbasiert (Aufteilen an jeder Pause)"},
    {98, L"Eigene Einstellungen"},
    {99, L"so kurz wie möglich"},
    {100, L"Aufteilungsoptionen"},
    {101, L"Stilleerkennung"},
    {102, L"In der Mitte einer stillen Passage aufteilen"},
    {103, L"Definition von Stille"},
    {104, L"Geräuschpegel"},
    {105, L"niedrig"},
    {106, L"mittel"},
    {107, L"hoch"},
    {108, L"automatisch"},
    {109, L"Mindestdauer"},
    {110, L"Vor und nach jedem Schnitt zusätzliche Stille einfügen"},
    {111, L"Automatischer Modus"},
    {112, L"Standardeinstellungen"},
    {113, L"Erstellungsoptionen"},
    {114, L"ID3-Tags erstellen"},
    {115, L"Version"},
    {116, L"ID3v1.1"},
    {117, L"ID3v2.3"},
    {118, L"ID3v1.1 und ID3v2.3"},
    {119, L"Inhalt"},
    {120, L"Titel aus dem Namen der Audiodatei erzeugen"},
    {121, L"Albumnamen aus dem Titel erzeugen"},
    {122, L"Titel"},
    {123, L"Album"},
    {124, L"Genre"},
    {125, L"Gesprochenes Wort"},
    {126, L"Hörbuch"},
    {127, L"Autor"},
    {128, L"Kommentar"},
    {129, L"Beispiel:"},
    {130, L"Position der Tracknummer"},
    {131, L"Tracknummer an den Anfang des Titels setzen"},
    {132, L"Tracknummer an das Ende des Titels setzen"},
    {133, L"Format der Tracknummer"},
    {134, L"ohne führende Nullen"},
    {135, L"2 Stellen"},
    {136, L"3 Stellen"},
    {137, L"4 Stellen"},
    {138, L"Allgemein"},
    {139, L"Sprache"},
    {140, L"Umgang mit Dateien"},
    {141, L"Umgang mit Ordnern"},
    {142, L"Einstellungen speichern und Ordner merken"},
    {143, L"Dateien vor dem Aufteilen zusammenführen"},
    {144, L"Dateien einzeln aufteilen"},
    {145, L"Wiedergabeliste erstellen"},
    {146, L"Im Zielordner automatisch einen Unterordner für die aufgeteilten Dateien anlegen"},
    {147, L"Quellordner als Standardziel verwenden"},
    {148, L"Englisch"},
    {149, L"Deutsch"},
    {150, L"Spanisch"},
    {151, L"Französisch"},
    {152, L"Polnisch"},
    {153, L"Schwedisch"},
    {154, L"Portugiesisch"},
    {155, L"Beim Aufteilen in diesen Ordner würde die Quelldatei %s durch einen Track überschrieben. Bitte wählen Sie einen anderen Zielordner."},
    {320, L"Vorschau"},
    {321, L"Vorschau der Aufteilung"},
    {322, L"Zeigt, wo jeder Schnitt liegen wird, und lässt ihn anhören, bevor etwas geschrieben wird"},
    {323, L"Vorschau der Aufteilung"},
    {324, L"Die Aufnahme wird analysiert ..."},
    {325, L"%d Tracks geplant; %d von %d Schnitten liegen in einer Pause."},
    {326, L"Nr."},
    {327, L"Dateiname"},
    {328, L"Beginn"},
    {329, L"Länge"},
    {330, L"Schnitt"},
    {331, L"Pause von %s s"},
    {332, L"keine Pause gefunden"},
    {333, L"bei der Tracklänge"},
    {334, L"Ende der Aufnahme"},
    {335, L"Abspielen"},
    {336, L"Stopp"},
    {337, L"Aktualisieren"},
    {338, L"Schließen"},
    {339, L"Keine Tonausgabe gefunden (PulseAudio oder ALSA), daher kann der Schnitt hier nicht abgespielt werden."},
    {340, L"Spielt 3 Sekunden vor und 3 Sekunden nach dem gewählten Schnitt (Leertaste)"},
    {341, L"Plant die Aufteilung neu mit den aktuellen Einstellungen des Hauptfensters"},
    {342, L"Schnitt zwischen Track %d und %d bei %s: %s"},
    {343, L"Wählen Sie einen Schnitt in der Grafik oder in der Liste, um ihn zu vergrößern."},
    {344, L"Blau: Pegel je Sekunde · orange Linie: Stilleschwelle · gepunktete Linien: Tracklänge · grün: Schnitt in einer Pause · rot: Schnitt ohne Pause. Links/Rechts: voriger/nächster Schnitt, Leertaste: abspielen."},
    {345, L"Die Analyse ist fehlgeschlagen: %s"},
    {346, L"Der Ton konnte nicht abgespielt werden."},
    {347, L"Die Quellen oder Einstellungen des Buches haben sich geändert, seit seine Titel in %s geschrieben wurden."},
    {348, L"Bücher geteilt: %d, übersprungen: %d, fehlgeschlagen: %d. Titel geschrieben: %d, Audio: %s, Dauer: %s."},
    {349, L"Fehlgeschlagen: %s"},
    {350, L"Das Verzeichnis %s konnte nicht angelegt werden."},
    {351, L"Ordner hinzufügen"},
    {352, L"Jedes Buch in einem Ordner und seinen Unterordnern zur Warteschlange hinzufügen."},
    {353, L"%s enthält keine MP3-Dateien."},
    {354, L"Buch"},
    {355, L"Dateien"},
    {356, L"Länge"},
    {357, L"Status"},
    {358, L"wartet"},
    {359, L"wird geteilt …"},
    {360, L"%d Titel geschrieben"},
    {361, L"übersprungen: bereits geteilt"},
    {362, L"fehlgeschlagen: %s"},
    {363, L"abgebrochen"},
    {364, L"Buch %d von %d: %s – Titel %d"},
    {365, L"Warteschlange leeren"},
    {366, L"Warteschlange"},
    {367, L"Einen Ordner mit Hörbüchern wählen"},
    {368, L"Wählen, wohin die Ordner der Bücher kommen"},
    {230, L"%s ist keine reguläre Datei."},
    {231, L"Es wurde kein Track geschrieben: In den Dateien wurde kein MPEG-Audio-Frame gefunden."},
    {232, L"Die Datei %s steht mehrmals in der Liste; sie wird jedes Mal geteilt."},
    {233, L"Das Track-Präfix darf keine Steuerzeichen wie Zeilenumbrüche oder Tabulatoren enthalten."},
    {234, L"Die Track-Datei %s existiert bereits."},
    {200, L"Tracks: %d. Ordner: %s"},
    {201, L"Das Hörbuch wurde aufgeteilt, aber wo ein Schnitt fällig war, fand sich keine Pause."},
    {202, L"Viel länger als die gewünschte Tracklänge: %s"},
    {203, L"Ordner öffnen"},
    {204, L"Schließen"},
    {280, L"Vom Benutzer abgebrochen! %d Tracks wurden fertiggestellt; sie liegen in %s."},
    {281, L"Track %d – Datei %d von %d"},
    {282, L"Datei"},
    {283, L"Dauer"},
    {284, L"Format"},
    {285, L"Titel / Album"},
    {286, L"%d kbit/s"},
    {287, L"VBR ~%d kbit/s"},
    {288, L"Mono"},
    {289, L"Stereo"},
    {290, L"nicht lesbar"},
    {291, L"%s kann nicht gelesen werden (%s)."},
    {292, L"kein MPEG-Audio gefunden"},
    {293, L"%s ist bereits in der Liste."},
    {294, L"Insgesamt %s – etwa %d Tracks"},
    {295, L"Insgesamt %s"},
    {296, L"wird gelesen …"},
    {250, L"Kapitel"},
    {251, L"Titelbild der Quelle übernehmen"},
    {252, L"Tracknummern mit Gesamtzahl (3/12)"},
    {253, L"Lange Kapitel in Pausen weiter teilen"},
    {254, L"Das Titelbild von %s ist größer als 16 MB; die Tracks erhalten keines."},
    {255, L"Einige Kapitelmarken von %s wurden geordnet oder ausgelassen (ungeordnet, doppelt, hinter dem Ende der Aufnahme oder mit ungültiger Zeit)."},
    {256, L"%s hat keine Kapitelmarken."},
    {380, L"Kapitel"},
    {381, L"Es ist kein englisches Sprachmodell installiert (pocketsphinx-en-us): Die Kapitel von %s werden allein an den Pausen erkannt und nach ihrer Reihenfolge nummeriert."},
    {382, L"Kapitel (in der Sprache erkannt)"},
    {383, L"Kapitel in der Sprache erkennen"},
    {257,
     L"<h5>Kapitel, Titelbild und Album</h5><p>Korvane liest die Tags der ersten Datei: Album und Autor "
     L"werden Album und Interpret der Tracks, sofern Sie auf der Seite ID3-Tag keine anderen eingeben, und "
     L"das Titelbild wird unverändert in jeden Track kopiert (außer Sie entfernen das Häkchen bei "
     L"\"Titelbild der Quelle übernehmen\"). Tragen die Dateien Kapitelmarken (ID3v2-Kapitel oder ein "
     L"CUE-Sheet gleichen Namens neben der MP3-Datei), wählen Sie die Vorgabe \"Kapitel\": Jedes Kapitel "
     L"beginnt am nächstgelegenen Frame einen neuen Track und gibt ihm seinen Titel. Mit \"Lange Kapitel in"
     L" Pausen weiter teilen\" werden Kapitel, die länger als die Tracklänge sind, zusätzlich in Pausen "
     L"geteilt. Unterordner und Wiedergabeliste tragen den Namen des Albums, wenn die Tags eines "
     L"nennen.</p>"},
    {258, L"an einer Kapitelmarke"},
    {297, L"keine gewöhnliche Datei"},
    {235, L"%d der Dateien sind bereits in der Liste; sie wurden nicht noch einmal hinzugefügt."},
    {470, L"Die Lautheit von %s wird gemessen …"},
    {471, L"%s LUFS"},
    {472, L"still"},
    {480, L"Die automatische Stilleerkennung ist fehlgeschlagen. Bitte verringern Sie die Mindestdauer der Stille (--min-silence) oder prüfen Sie Ihre MP3-Quelldatei."},
    {481, L"an einer Marke des CUE-Sheets"},
    {482, L"an einem in der Sprache gefundenen Kapitelwechsel"},
    {483, L"von Hand gesetzt"},
    {484, L"%d Tracks geplant; %d Schnitte an Kapitelmarken, %d der übrigen %d in einer Pause."},
    {485, L"Blau: Pegel je Sekunde · orange Linie: Stilleschwelle · gepunktete Linien: Tracklänge · grün: Schnitt in einer Pause · braun: Schnitt an einer Kapitelmarke · rot: Schnitt ohne Pause. Links/Rechts: voriger/nächster Schnitt, Leertaste: abspielen."},
    {486, L"Kapitel, die viel länger als die gewünschte Tracklänge sind: %s. „Lange Kapitel in Pausen weiter teilen“ würde sie weiter teilen."},
    {300, L"%s ist keine MPEG-Layer-III-Datei: Ihre Lautstärke lässt sich ohne Neukodierung nicht ändern, daher werden ihre Frames unverändert kopiert."},
    {301, L"%s erhält weniger Verstärkung, als eine gleichmäßige Lautstärke verlangt, damit ihre Spitzen nicht übersteuern."},
    {302, L"Die ReplayGain-Tags konnten nicht in %s geschrieben werden."},
    {303, L"Lautstärke angleichen"},
    {304, L"ReplayGain-Tags schreiben"},
    {305, L"Lautheit"},
    {306, L"Bringt jede Datei in ganzen Schritten von 1,5 dB nahe an -18 LUFS, ohne Neukodierung"},
    {307, L"Misst jede Spur, wie sie geschrieben wurde, und speichert ihre Titel- und Albumverstärkung für Player, die danach pegeln"},
    {490,
     L"<h5>Eine ganze Bibliothek auf einmal</h5><p><b>Ordner hinzufügen</b> (oder ein auf die Dateiliste "
     L"gezogener Ordner) listet jedes Buch im Ordner und seinen Unterordnern auf der Seite "
     L"\"Warteschlange\" auf: Jeder Ordner, der MP3-Dateien enthält, ist ein Buch, seine Dateien in "
     L"natürlicher Reihenfolge. Eine Zeile zeigt das Buch, die Zahl seiner Dateien, seine Länge (sie "
     L"erscheint, sobald sie gelesen ist) und seinen Status. Solange die Warteschlange Bücher enthält, "
     L"teilt <b>Hörbuch aufteilen</b> sie alle mit den aktuellen Einstellungen, mehrere gleichzeitig: Sie"
     L" wählen ein Ziel, und die Tracks jedes Buchs kommen dort in einen eigenen Ordner, mit Album, "
     L"Autor, Titelbild und Kapiteln des Buchs. Ein Fortschrittsfenster zeigt das Buch und den Track in "
     L"Arbeit, jede Zeile sagt, wie ihr Buch endete, und eine Zusammenfassung schließt den Lauf ab. Ein "
     L"Buch, das schon mit denselben Dateien und Einstellungen geteilt wurde, wird übersprungen. Enthält "
     L"der Ordner eines Buchs Tracks eines früheren Laufs mit anderen Dateien oder Einstellungen, bietet "
     L"Korvane an, sie zu ersetzen. Abbrechen hält die Bücher in Arbeit an, die keinen Track "
     L"zurücklassen; fertige Bücher bleiben. \"Warteschlange leeren\" leert die Warteschlange.</p>"},
    {491,
     L"Die Ordner von %d Büchern enthalten Tracks eines früheren Laufs mit anderen Dateien oder "
     L"Einstellungen. Diese Bücher erneut aufteilen und die Tracks ersetzen?"},
    {492, L"Tracks ersetzen"},
    {493, L"Tracks behalten"},
    {494, L"%d seiner Dateien würden ersetzt: %s"},
    {495, L"Keine seiner Dateien trägt den Namen eines Tracks oder der Wiedergabeliste dieses Laufs."},
    {496, L"Die Tracks des abgebrochenen Laufs entfernen?"},
    {497, L"Tracks entfernen"},
    {498, L"Die Tracks des abgebrochenen Laufs wurden aus %s entfernt."},
    {499, L"Der Ordner %s konnte nicht geöffnet werden: Es wurde kein Dateimanager gefunden, der ihn anzeigt."},
    {510, L"Teilt das Buch in die hier geplanten Tracks, mit den Schnitten wie bearbeitet."},
    {511, L"Einen Schnitt ziehen, um ihn in die nächste Pause zu verschieben (mit gedrückter Umschalttaste genau an die Stelle); Doppelklick oder Einfg: Schnitt hinzufügen, Entf: entfernen, F2: Track umbenennen, Strg+Z/Strg+Y: rückgängig/wiederholen, Strg+Mausrad, + und −: zoomen."},
    {512, L"Titel"},
    {513, L"Bearbeiteter Plan, %d Tracks: %d Schnitte von Hand gesetzt, %d an Kapitelmarken, %d der übrigen %d in einer Pause."},
    {514, L"Hier einen Schnitt setzen"},
    {515, L"Diesen Schnitt löschen"},
    {516, L"Rückgängig"},
    {517, L"Wiederholen"},
    {518, L"Titel von Track %d:"},
    {519, L"Track umbenennen"},
    {520, L"Die von Hand bearbeiteten Schnitte der Vorschau gehen verloren. Bearbeitete Schnitte verwerfen?"},
    {521, L"Schnitte verwerfen"},
    {522, L"Weiter bearbeiten"},
    {523, L"Schwarz: von Hand gesetzter Schnitt. Einen Schnitt ziehen, um ihn zu verschieben; der Tooltip der Diagramme nennt die übrigen Bearbeitungen."},
    {440, L"Abbrechen"},
    {441, L","},
    {442, L"Diese Aufteilung würde etwa %d Tracks schreiben. Trotzdem aufteilen?"},
    {443, L"Die gewählte Sprache gilt ab dem nächsten Start von Korvane."},
    {444, L"Sie bleibt nur erhalten, wenn „Einstellungen speichern und Ordner merken“ eingeschaltet ist."},
    {445, L"Eine Vorgabe setzt alle Optionen dieser Seite auf einmal; wer eine Option von Hand ändert, wechselt zu „Eigene Einstellungen“."},
    {446, L"Die Länge, die ein Track mindestens erreicht: Der Schnitt fällt in die nächste passende Pause danach, ohne Stilleerkennung genau dorthin."},
    {447, L"Die Tracklänge in Minuten zum Eintippen; der Schieberegler bietet auch Längen in Sekunden."},
    {448, L"In einer Sprechpause schneiden statt mitten in einem Wort."},
    {449, L"Was als Stille gilt: „automatisch“ misst das Hintergrundrauschen der Aufnahme selbst; „niedrig“, „mittel“ und „hoch“ sind feste Pegel."},
    {450, L"Wie lange eine Pause dauern muss, um einen Schnitt zu erhalten; kürzere Pausen wie ein Atemholen werden übergangen."},
    {451, L"Fügt an jedem Schnitt eine kurze Stille ein, damit kein Track abrupt beginnt oder endet."},
    {452, L"Kapitel, die länger als die Tracklänge sind, werden in Pausen weiter geteilt; für sie gelten die Optionen unten."},
    {453, L"Schneidet in der ersten Pause über 1,4 s, sobald die Tracklänge erreicht ist. Passt für die meisten gelesenen Bücher."},
    {454, L"Schneidet in Pausen über 0,8 s und fügt an jedem Schnitt Stille ein. Für lebhafte Gespräche mit Hintergrundgeräuschen."},
    {455, L"Schneidet genau bei der Tracklänge, ohne nach Pausen zu suchen."},
    {456, L"Schneidet an jeder Pause über 2,5 s: ein Track je Teil der Aufnahme."},
    {457, L"Die Optionen so, wie Sie sie unten einstellen."},
    {458, L"Jede Kapitelmarke des Buchs beginnt einen Track; die Stilleerkennung gilt nur für lange Kapitel, die weiter geteilt werden."},
    {459, L"Tracklänge: %s"},
    {460, L"„Kapitel“ wartet auf ein Buch mit Kapitelmarken; bis dahin gelten die Optionen unten."},
    {461, L"Die Liste hat jetzt keine Kapitelmarken: Die Aufteilungsoptionen sind „Eigene Einstellungen“, bis ein Buch mit Kapiteln in der Liste steht."},
    {420, L"Tags und Kapitel anzeigen"},
    {421, L"Kapitel"},
    {422, L"Beginn"},
    {423, L"MP3-Dateien oder Ordner hierher ziehen"},
    {424, L"%d Dateien hinzugefügt: %s."},
    {425, L"„Dateien einzeln aufteilen“ ist eingeschaltet: Die Tracks jeder Datei werden nach der Datei benannt, daher kommen Titel und Album aus den Dateinamen."},
    {426, L"Genre des Buchs übernehmen: %s"},
    {427, L"Titelbild: %d × %d Pixel"},
    {428, L"Keine Kapitelmarken."},
    {429, L"aus der CUE-Datei %s"},
    {430, L"Kein Titelbild"},
    {431, L"%s wird gelesen … das Teilen beginnt, sobald die Datei gelesen ist."},
    {530, L"Die Dateien oder Optionen wurden geändert, seit dieser Plan erstellt wurde."},
    {531, L"Die Aufnahme wird analysiert: %d %%"},
    {532, L"Die Analyse wurde abgebrochen. „Aktualisieren“ startet sie erneut."},
    {533, L"Die Pegel für die Darstellung werden gelesen: %d %%"},
    {534, L"Plan speichern…"},
    {535, L"Plan öffnen…"},
    {536, L"Speichert die geplanten Tracks als CUE-Sheet, um später genauso zu teilen oder den Plan von Hand zu bearbeiten"},
    {537, L"Plant die Aufteilung an den Marken eines CUE-Sheets"},
    {538, L"CUE-Sheets"},
    {539, L"Der Plan konnte nicht gespeichert werden: %s"},
    {540, L"Das CUE-Sheet %s konnte nicht gelesen werden: %s"},
    {541, L"Das CUE-Sheet %s nennt die Datei „%s“, die nicht in der Dateiliste steht. Es wurde nichts geändert."},
    {542, L"Der Plan wurde als %s gespeichert."},
    {543, L"Die Schnitte folgen dem CUE-Sheet %s."},
    {544, L"Kapitelmarken in die nächste Pause verschieben, höchstens"},
    {545, L"Kapitelmarken aus Shops und Rippern liegen oft einige Sekunden daneben. Jede Marke rückt in die nächste Pause innerhalb so vieler Sekunden, dorthin, wo ein Schnitt in der Pause läge, damit kein Wort zerschnitten wird."},
    {546, L"„%s“ verschoben von %s nach %s (%s s), in eine Pause von %s s."},
    {547, L"In Pausen verschobene Kapitelmarken: %d von %d."},
    {550, L"Die Kapitel werden in der Sprache gefunden: Eine lange Pause, eine kurze gesprochene Überschrift („Kapitel sieben“) und eine weitere Pause beginnen einen Track, benannt nach der Überschrift oder nach seiner Stelle nummeriert."},
    {551, L"An Kapiteln teilen, die an den Pausen und gesprochenen Überschriften des Buchs gefunden werden, statt an seinen eigenen Kapitelmarken."},
    {552, L"Englische Überschriften erkennen"},
    {553, L"Hört jede Überschrift mit der englischen Spracherkennung an und benennt ihren Track danach („Chapter 7“). Für Bücher in anderen Sprachen ausschalten: Ihre Kapitel werden dann nach ihrer Stelle nummeriert."},
    {554, L"Die Kapitel von %s werden gesucht ..."},
    {555, L"<h5>In der Sprache gefundene Kapitel</h5><p>Ein Buch ohne Kapitelmarken erhält die Voreinstellung „Kapitel (in der Sprache erkannt)“: Korvane hört das ganze Buch an und lernt seine eigenen Pausen; ein Kapitel beginnt dort, wo auf eine für dieses Buch lange Pause eine kurze Ansage („Kapitel sieben“, „Teil zwei“) und eine weitere Pause folgen. Jeder Track beginnt in der Pause vor seiner Überschrift. Mit „Englische Überschriften erkennen“ benennt die englische Spracherkennung (pocketsphinx mit seinem Modell en-us) die Tracks nach den Überschriften; bei Büchern in anderen Sprachen oder ohne das Modell werden die Kapitel nach ihrer Stelle nummeriert. Ein Buch mit Kapitelmarken behält diese, außer Sie wählen „Kapitel in der Sprache erkennen“. Die Vorschau zeigt die gefundenen Kapitel, bevor etwas geschrieben wird.</p>"},
    {556, L"Die Liste hat jetzt keine Kapitelmarken: „Kapitel“ sucht die Kapitel in der Sprache."},
    {557, L"Rosa: in der Sprache gefundenes Kapitel."},
    {558, L"an einem in der Sprache gefundenen Kapitel: %s (%s)"},
    {559, L"Überschrift gehört: „%s“"},
    {560, L"lange Pause und kurze Ansage"},
    {573, L"Die Kapitel von %s werden gesucht: %d %%"},
    {580, L"An der längsten Pause schneiden innerhalb von"},
    {581, L"Minuten nach der Titellänge"},
    {582, L"Aus: Die erste Pause nach der Titellänge bekommt den Schnitt. Ein: Von den Pausen innerhalb so vieler Minuten danach bekommt die längste den Schnitt, damit Titel dort enden, wo ein Absatz oder ein Kapitel endet; die Titel werden dann unterschiedlicher lang."},
};

}  // namespace

// The span refers to an array with static storage, so it stays valid for the whole run and can be
// inserted again whenever SetLanguage("de") is called.
TStringTable GermanStrings() { return kGerman; }

}  // namespace loc

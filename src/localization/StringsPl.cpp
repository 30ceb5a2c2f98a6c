/*
 * Supplies the Polish user-interface text as a compile-time table that pairs numeric string IDs
 * with wide-string translations, hidden in an anonymous namespace and reachable only through
 * PolishStrings(). Each ID stands for one message, label, tooltip or block of help HTML, and many
 * entries carry format conversions that callers fill in at run time. The table needs no run-time
 * setup or call order: it exists as constant data before any code asks for it.
 */
#include "localization/StringTables.h"

// The Polish table. It lacks 14-19, 36, 78, 82-83, 102, 110, 124-126, 139 and
// 148-154, which show in English; the help names those controls as shown.
// Minutes and seconds are given as "min" and "s", which need no plural form.

namespace loc {

namespace {

// Entries are not sorted by ID, so 230–235, 200–204 and 440–461 sit between higher numbers, and a
// new entry can go anywhere. Conversions such as %s and %d are not positional, so a translation
// must keep the same count, kinds and order as the message it replaces. For example, 342 reads "%d
// i %d w %s: %s", so it takes two numbers and then two strings. A literal percent sign is written
// %%: 531 with 42 yields "Analiza nagrania: 42 %". Adjacent L"..." pieces, as in 91, 257, 490 and
// 555, join at compile time into one string.
constexpr TStringEntry kPolish[] = {
    {5, L"Dodaj"},
    {6, L"Dodaj pliki"},
    {7, L"Dodaje pliki do listy plików audiobooka."},
    {8, L"Usuń"},
    {9, L"Usuń plik"},
    {10, L"Usuwa zaznaczony plik z listy plików audiobooka."},
    {11, L"Podziel"},
    {12, L"Podziel audiobook"},
    {13, L"Dzieli pliki audiobooka."},
    {20, L"Długość ścieżki"},
    {21, L"Prefiks ścieżki"},
    {22, L"Ścieżka"},
    {23, L"Pomoc"},
    {24, L"Wyświetla pomoc programu Korvane."},
    {25, L"O programie Korvane"},
    {26, L"Wyświetla informacje o programie Korvane."},
    {27, L"Zakończ"},
    {28, L"Kończy działanie programu."},
    {29, L"Pliki MP3 audiobooka"},
    {30, L"Tag ID3"},
    {31, L"Podział"},
    {32, L"Opcje"},
    {33, L"Postęp"},
    {34, L"Witamy w programie Korvane!"},
    {37, L"To jest wolne oprogramowanie, dostarczane bez żadnej gwarancji"},
    {38, L"Korvane jest wolnym oprogramowaniem na licencji GNU General Public License w wersji 3 lub nowszej."},
    {39, L"Szczególne podziękowania dla:"},
    {40, L"Więcej informacji na naszej stronie internetowej:"},
    {41, L"Wybierz katalog docelowy"},
    {42, L"Zapisano „%s”"},
    {43, L"Audiobook został pomyślnie podzielony."},
    {44, L"Anulowane przez użytkownika!"},
    {45, L"Wystąpił błąd: %s."},
    {46, L"Dodaj pliki audiobooka"},
    {47, L"Katalog %s nie jest pusty. Czy w razie potrzeby zastąpić istniejące pliki?"},
    {48, L"Pliki MP3"},
    {49, L"Wszystkie pliki"},
    {50, L"Dodano %s."},
    {51, L"Usunięto %s."},
    {52, L"min"},
    {53, L"s"},
    {54, L"ms"},
    {55, L"Zmieniono minimalną długość ścieżki na %d min."},
    {56, L"Zmieniono minimalną długość ścieżki na %d s."},
    {57, L"Dzielenie %s ..."},
    {58, L"Dzielenie ..."},
    {59, L"Najpierw przerwij dzielenie."},
    {60, L"Czy na pewno chcesz zakończyć?"},
    {61, L"Zmieniono podstawową nazwę ścieżek na „%s”."},
    {67, L"Nie znaleziono pliku %s."},
    {68, L"Nie można otworzyć pliku %s."},
    {69, L"Nie znaleziono katalogu %s."},
    {70, L"Nie można otworzyć katalogu %s."},
    {71, L"Błąd inicjalizacji dekodera audio."},
    {72, L"Błąd odczytu pliku."},
    {73, L"Błąd zapisu pliku."},
    {74, L"Błąd otwierania pliku."},
    {75, L"Wejściowy plik audio jest uszkodzony."},
    {76, L"Błąd mechanizmu dzielenia."},
    {77, L"Wystąpił nieoczekiwany błąd."},
    {79, L"Czy chcesz zapisać plik dziennika?"},
    {80, L"Zapisz plik dziennika"},
    {87, L"Tłumaczenie na język polski: twórcy programu Korvane"},
    {90, L"Pomoc programu Korvane"},
    {91,
     L"<br><br>"
     L"<h5>Wprowadzenie</h5>"
     L"<p>Korvane dzieli duże pliki MP3 na mniejsze ścieżki bez ponownego kodowania: ramki audio są "
     L"kopiowane bajt po bajcie, więc każda ścieżka brzmi dokładnie jak oryginał i nic nie ginie. Każde "
     L"cięcie trafia w przerwę w mowie, znalezioną przez wykrywanie ciszy, dzięki czemu program sprawdza "
     L"się przy audiobookach, wykładach, słuchowiskach, podcastach i wszelkich innych nagraniach mowy.</p>"
     L"<p>Krótkie ścieżki sprawiają, że długich nagrań słucha się znacznie wygodniej na przenośnych "
     L"odtwarzaczach i telefonach: łatwo przeskoczyć dalej, cofnąć się i odnaleźć miejsce, w którym "
     L"skończyło się słuchanie. Korvane można obsługiwać wyłącznie z klawiatury; program współpracuje z "
     L"czytnikami ekranu, takimi jak Orca, oraz z lupami ekranowymi.</p>"
     L"<p><i>Z opisu projektu Korvane.</i></p>"
     L"<h5>Jak korzystać z programu</h5>"
     L"<p>Korvane zamienia jedno długie nagranie albo książkę złożoną z kilku plików MP3 w ponumerowane "
     L"ścieżki o mniej więcej wybranej długości. Wystarczą dwa kroki:</p>"
     L"<p><b>Najpierw</b> dodaj jeden lub kilka plików, które tworzą audiobook MP3. Pliki trzeba dodać we "
     L"właściwej kolejności.</p>"
     L"<p><b>Następnie</b> uruchom automatyczny podział, wybierz katalog docelowy i obserwuj postęp.</p>"
     L"<p>Pliki można też przeciągnąć z menedżera plików na listę albo podać w wierszu poleceń przy "
     L"uruchamianiu Korvane. Kilka plików wybranych, upuszczonych lub podanych w wierszu poleceń "
     L"naraz jest sortowanych według nazwy, z liczbami w naturalnej kolejności (Część 2 przed "
     L"Częścią 10).</p>"
     L"<p>Gdy ścieżka osiągnie ustawioną długość, Korvane czeka na najbliższą pauzę trwającą co najmniej "
     L"minimalny czas trwania i tnie w jej środku, dlatego ścieżki są zwykle nieco dłuższe od ustawionej "
     L"długości. Bez wykrywania ciszy program tnie dokładnie po upływie długości ścieżki.</p>"
     L"<p>Dzielenie działa także bez okna: polecenie <tt>korvane-split</tt> przyjmuje pliki MP3 i opcje "
     L"takie jak <tt>--preset audiobook</tt>, <tt>--track-length 600</tt>, <tt>--noise auto</tt> oraz "
     L"<tt>-o</tt> z katalogiem docelowym. <tt>korvane-split --help</tt> wyświetla wszystkie opcje.</p>"
     L"<h5>Elementy sterujące</h5>"
     L"<dl>"
     L"<dt><b>Dodaj pliki</b></dt><dd>Otwiera okno, w którym wybiera się pliki MP3 audiobooka.</dd>"
     L"<dt><b>Podziel audiobook</b></dt><dd>Pyta o katalog docelowy i dzieli pliki z listy na "
     L"ścieżki.</dd>"
     L"<dt><b>Długość ścieżki</b></dt><dd>Ten suwak ustawia preferowaną długość ścieżki w zakresie od "
     L"5 sekund do 90 minut.</dd>"
     L"<dt><b>Pomoc</b></dt><dd>Wyświetla tę stronę.</dd>"
     L"<dt><b>O programie Korvane</b></dt><dd>Wyświetla wersję programu, informację o prawach autorskich i "
     L"adres strony internetowej.</dd>"
     L"<dt><b>Zakończ</b></dt><dd>Zamyka program Korvane.</dd>"
     L"<dt><b>Ustawienia wstępne</b></dt><dd>Audiobook (pauzy od 1,4 sekundy), Podcast (pauzy od "
     L"0,8 sekundy, dodatkowa cisza przy każdym cięciu), Według czasu (cięcie dokładnie po upływie długości "
     L"ścieżki) i Według pauz (cięcie przy każdej pauzie od 2,5 sekundy) ustawiają wszystkie opcje podziału "
     L"naraz, te szukające pauz z automatycznym poziomem szumu; samodzielna zmiana którejś opcji wybiera "
     L"Ustawienia własne.</dd>"
     L"<dt><b>Split in the middle of a silence section</b></dt><dd>Gdy to pole jest zaznaczone, cięcia "
     L"trafiają w pauzy; gdy nie jest, Korvane tnie dokładnie po upływie długości ścieżki.</dd>"
     L"<dt><b>Poziom szumu</b></dt><dd>Określa, jak cicha musi być pauza: „niski” uznaje tylko niemal "
     L"zupełną ciszę, „średni” pasuje do większości nagrań, a „wysoki” przyjmuje także syczenie i szum tła. "
     L"„Automatyczny” mierzy szum tła i poziom mowy samego nagrania z ostatniej minuty i ustawia próg ciszy "
     L"pomiędzy nimi. Dzięki temu sprawdza się zarówno przy cichych, jak i przy zaszumionych "
     L"nagraniach.</dd>"
     L"<dt><b>Minimalny czas trwania</b></dt><dd>Tyle co najmniej musi trwać pauza, aby nastąpiło w niej "
     L"cięcie; krótsze pauzy, na przykład oddech między dwoma zdaniami, są pomijane.</dd>"
     L"<dt><b>Insert additional silence before and after split</b></dt><dd>To pole dodaje krótką ciszę przy "
     L"każdym cięciu, aby żadna ścieżka nie zaczynała się ani nie kończyła gwałtownie.</dd>"
     L"<dt><b>Tag ID3</b></dt><dd>Na tej stronie ustawia się tytuł, album, autora, gatunek i komentarz "
     L"zapisywane w każdej ścieżce oraz miejsce numeru ścieżki w tytule.</dd>"
     L"<dt><b>Opcje</b></dt><dd>Na tej stronie wybiera się język, zapisywanie ustawień, tworzenie listy "
     L"odtwarzania, scalanie kilku plików przed podziałem i miejsce zapisu ścieżek.</dd>"
     L"</dl>"
     L"<h5>Skróty klawiszowe</h5>"
     L"<dl>"
     L"<dt><b>W oknie głównym</b></dt>"
     L"<dd>Dodaj pliki: Ctrl + O</dd>"
     L"<dd>Usuń zaznaczony plik: Delete</dd>"
     L"<dd>Podziel: Ctrl + S</dd>"
     L"<dd>Podgląd: Ctrl + P</dd>"
     L"<dd>Przerwij dzielenie: Esc</dd>"
     L"<dd>Pomoc: F1</dd>"
     L"<dd>Zakończ: Alt + F4</dd>"
     L"<dd>Następna lub poprzednia strona: Ctrl + Tab lub Ctrl + Page Down, Ctrl + Shift + Tab lub Ctrl + Page Up</dd>"
     L"<dt><b>W podglądzie</b></dt>"
     L"<dd>Poprzednie lub następne cięcie: strzałka w lewo lub w prawo</dd>"
     L"<dd>Odtwórz lub zatrzymaj cięcie: Spacja</dd>"
     L"<dd>Przesuń wybrane cięcie: przeciągnij je (trafia do najbliższej pauzy; z wciśniętym Shift dokładnie tam, gdzie zostanie upuszczone) lub Ctrl + strzałka w lewo lub w prawo (dziesiąta część sekundy; z Shift sekunda)</dd>"
     L"<dd>Dodaj cięcie: dwuklik, Insert lub A (w miejscu odtwarzania podczas odtwarzania)</dd>"
     L"<dd>Usuń wybrane cięcie: Delete</dd>"
     L"<dd>Zmień nazwę ścieżki: F2, Enter lub dwuklik na liście</dd>"
     L"<dd>Cofnij lub ponów edycję: Ctrl + Z, Ctrl + Y</dd>"
     L"<dd>Powiększ przegląd: Ctrl + kółko, + i −</dd>"
     L"<dd>Podziel edytowany plan: Podziel (Podziel w oknie głównym robi to samo)</dd>"
     L"<dd>Zamknij podgląd: Esc</dd>"
     L"</dl>"},
    {92, L"Potrzebujemy Twojej pomocy:\nPolskie tłumaczenie programu jest jeszcze niekompletne.\nSkontaktuj się z autorami i wesprzyj projekt."},
    {93, L"Ustawienia wstępne"},
    {94, L"Audiobook"},
    {95, L"Podcast (krótkie pauzy z szumem w tle)"},
    {96, L"Według czasu (dokładny podział bez wykrywania ciszy)"},
    {97, L"Według pauz (podział przy każdej pauzie)"},
    {98, L"Ustawienia własne"},
    {99, L"jak najkrótsza"},
    {100, L"Opcje podziału"},
    {101, L"Wykrywanie ciszy"},
    {103, L"Definicja ciszy"},
    {104, L"Poziom szumu"},
    {105, L"niski"},
    {106, L"średni"},
    {107, L"wysoki"},
    {108, L"automatyczny"},
    {109, L"Minimalny czas trwania"},
    {111, L"Tryb automatyczny"},
    {112, L"Ustawienia domyślne"},
    {113, L"Opcje tworzenia"},
    {114, L"Twórz tagi ID3"},
    {115, L"Wersja"},
    {116, L"ID3v1.1"},
    {117, L"ID3v2.3"},
    {118, L"ID3v1.1 i ID3v2.3"},
    {119, L"Zawartość"},
    {120, L"Utwórz tytuł z nazwy pliku audio"},
    {121, L"Utwórz nazwę albumu z tytułu"},
    {122, L"Tytuł"},
    {123, L"Album"},
    {127, L"Autor"},
    {128, L"Komentarz"},
    {129, L"Przykład:"},
    {130, L"Pozycja numeru ścieżki"},
    {131, L"Dodaj numer ścieżki na początku tytułu"},
    {132, L"Dodaj numer ścieżki na końcu tytułu"},
    {133, L"Format numeru ścieżki"},
    {134, L"bez zer wiodących"},
    {135, L"2 cyfry"},
    {136, L"3 cyfry"},
    {137, L"4 cyfry"},
    {138, L"Ogólne"},
    {140, L"Obsługa plików"},
    {141, L"Obsługa katalogów"},
    {142, L"Zapisuj ustawienia i zapamiętuj katalogi"},
    {143, L"Scal pliki przed podziałem"},
    {144, L"Dziel pliki osobno"},
    {145, L"Utwórz listę odtwarzania"},
    {146, L"Automatycznie twórz podkatalog na podzielone pliki w katalogu docelowym"},
    {147, L"Używaj katalogu źródłowego jako domyślnego katalogu docelowego"},
    {155, L"Dzielenie do tego katalogu zastąpiłoby plik źródłowy %s ścieżką. Wybierz inny katalog docelowy."},
    {320, L"Podgląd"},
    {321, L"Podgląd podziału"},
    {322, L"Pokazuje, gdzie wypadnie każde cięcie, i pozwala je odsłuchać, zanim cokolwiek zostanie zapisane"},
    {323, L"Podgląd podziału"},
    {324, L"Analiza nagrania ..."},
    {325, L"Zaplanowane ścieżki: %d; cięcia w pauzie: %d z %d."},
    {326, L"Nr"},
    {327, L"Nazwa pliku"},
    {328, L"Początek"},
    {329, L"Długość"},
    {330, L"Cięcie"},
    {331, L"pauza %s s"},
    {332, L"nie znaleziono pauzy"},
    {333, L"przy długości ścieżki"},
    {334, L"koniec nagrania"},
    {335, L"Odtwórz"},
    {336, L"Zatrzymaj"},
    {337, L"Odśwież"},
    {338, L"Zamknij"},
    {339, L"Nie znaleziono wyjścia dźwięku (PulseAudio ani ALSA), więc nie można tu odtworzyć cięcia."},
    {340, L"Odtwarza 3 sekundy przed i 3 sekundy po wybranym cięciu (Spacja)"},
    {341, L"Planuje podział od nowa z bieżącymi ustawieniami okna głównego"},
    {342, L"Cięcie między ścieżkami %d i %d w %s: %s"},
    {343, L"Wybierz cięcie na wykresie lub na liście, aby je powiększyć."},
    {344, L"Niebieski: poziom na sekundę · pomarańczowa linia: próg ciszy · linie kropkowane: długość ścieżki · zielony: cięcie w pauzie · czerwony: cięcie bez pauzy. Lewo/Prawo: poprzednie/następne cięcie, Spacja: odtwórz."},
    {345, L"Analiza nie powiodła się: %s"},
    {346, L"Nie udało się odtworzyć dźwięku."},
    {347, L"Źródła lub ustawienia książki zmieniły się od zapisania jej ścieżek w %s."},
    {348, L"Podzielone książki: %d, pominięte: %d, nieudane: %d. Zapisane ścieżki: %d, dźwięk: %s, czas: %s."},
    {349, L"Nieudane: %s"},
    {350, L"Nie można utworzyć katalogu %s."},
    {351, L"Dodaj folder"},
    {352, L"Dodaje do kolejki każdą książkę z folderu i jego podfolderów."},
    {353, L"%s nie zawiera plików MP3."},
    {354, L"Książka"},
    {355, L"Pliki"},
    {356, L"Długość"},
    {357, L"Stan"},
    {358, L"czeka"},
    {359, L"dzielenie …"},
    {360, L"zapisane ścieżki: %d"},
    {361, L"pominięta: już podzielona"},
    {362, L"błąd: %s"},
    {363, L"anulowana"},
    {364, L"Książka %d z %d: %s – ścieżka %d"},
    {365, L"Wyczyść kolejkę"},
    {366, L"Kolejka"},
    {367, L"Wybierz folder z audiobookami"},
    {368, L"Wybierz, gdzie trafią foldery książek"},
    {230, L"%s nie jest zwykłym plikiem."},
    {231, L"Nie zapisano żadnej ścieżki: w plikach nie znaleziono żadnej ramki dźwięku MPEG."},
    {232, L"Plik %s występuje na liście więcej niż raz; zostanie podzielony za każdym razem."},
    {233, L"Prefiks ścieżek nie może zawierać znaków sterujących, takich jak podziały wierszy lub tabulatory."},
    {234, L"Plik ścieżki %s już istnieje."},
    {200, L"Liczba ścieżek: %d. Katalog: %s"},
    {201, L"Audiobook został podzielony, ale tam, gdzie należało ciąć, nie znaleziono pauzy."},
    {202, L"Znacznie dłuższe niż żądana długość ścieżki: %s"},
    {203, L"Otwórz katalog"},
    {204, L"Zamknij"},
    {280, L"Anulowane przez użytkownika! Ukończone ścieżki: %d; znajdują się w %s."},
    {281, L"Ścieżka %d – plik %d z %d"},
    {282, L"Plik"},
    {283, L"Czas trwania"},
    {284, L"Format"},
    {285, L"Tytuł / album"},
    {286, L"%d kbit/s"},
    {287, L"VBR ~%d kbit/s"},
    {288, L"mono"},
    {289, L"stereo"},
    {290, L"nieczytelny"},
    {291, L"Nie można odczytać %s (%s)."},
    {292, L"nie znaleziono dźwięku MPEG"},
    {293, L"%s jest już na liście."},
    {294, L"Łącznie %s – około %d ścieżek"},
    {295, L"Łącznie %s"},
    {296, L"odczytywanie …"},
    {250, L"Rozdziały"},
    {251, L"Kopiuj okładkę ze źródła"},
    {252, L"Numery ścieżek z liczbą wszystkich (3/12)"},
    {253, L"Dziel długie rozdziały w pauzach"},
    {254, L"Okładka pliku %s ma ponad 16 MB; ścieżki jej nie otrzymają."},
    {255, L"Niektóre znaczniki rozdziałów w %s uporządkowano lub pominięto (nie po kolei, powtórzone, za końcem nagrania lub z błędnym czasem)."},
    {256, L"%s nie ma znaczników rozdziałów."},
    {380, L"Rozdział"},
    {381, L"Nie zainstalowano angielskiego modelu mowy (pocketsphinx-en-us): rozdziały w %s są wyszukiwane tylko po pauzach i numerowane według kolejności."},
    {382, L"Rozdziały (wykryte w mowie)"},
    {383, L"Wykryj rozdziały w mowie"},
    {257,
     L"<h5>Rozdziały, okładka i album</h5><p>Korvane czyta tagi pierwszego pliku: jego album i autor stają "
     L"się albumem i wykonawcą ścieżek, chyba że na stronie tagów ID3 wpiszesz inne, a okładka jest "
     L"kopiowana bez zmian do każdej ścieżki (chyba że odznaczysz \"Kopiuj okładkę ze źródła\"). Gdy pliki "
     L"mają znaczniki rozdziałów (rozdziały ID3v2 lub arkusz CUE o tej samej nazwie obok pliku MP3), "
     L"wybierz ustawienie \"Rozdziały\": każdy rozdział zaczyna nową ścieżkę w najbliższej ramce i nadaje "
     L"jej swój tytuł. Z opcją \"Dziel długie rozdziały w pauzach\" rozdziały dłuższe niż długość ścieżki "
     L"są dodatkowo dzielone w pauzach. Podkatalog i lista odtwarzania otrzymują nazwę albumu, gdy tagi ją "
     L"podają.</p>"},
    {258, L"na znaczniku rozdziału"},
    {297, L"to nie jest zwykły plik"},
    {235, L"Pliki, które już są na liście (%d), nie zostały dodane ponownie."},
    {470, L"Pomiar głośności pliku %s…"},
    {471, L"%s LUFS"},
    {472, L"cisza"},
    {480, L"Automatyczne wykrywanie ciszy nie powiodło się. Zmniejsz minimalny czas trwania ciszy (--min-silence) lub sprawdź źródłowy plik MP3."},
    {481, L"na znaczniku arkusza CUE"},
    {482, L"na granicy rozdziału znalezionej w mowie"},
    {483, L"ustawione ręcznie"},
    {484, L"Zaplanowane ścieżki: %d; cięcia na znacznikach rozdziałów: %d, w pauzie: %d z pozostałych %d."},
    {485, L"Niebieski: poziom na sekundę · pomarańczowa linia: próg ciszy · linie kropkowane: długość ścieżki · zielony: cięcie w pauzie · brązowy: cięcie na znaczniku rozdziału · czerwony: cięcie bez pauzy. Lewo/Prawo: poprzednie/następne cięcie, Spacja: odtwórz."},
    {486, L"Rozdziały znacznie dłuższe od żądanej długości ścieżki: %s. „Dziel długie rozdziały w pauzach” podzieliłoby je dalej."},
    {300, L"%s nie jest plikiem MPEG Layer III: jego głośności nie da się zmienić bez ponownego kodowania, więc jego ramki są kopiowane bez zmian."},
    {301, L"%s otrzymuje mniejsze wzmocnienie, niż wymaga wyrównanie głośności, aby jego szczyty nie były przesterowane."},
    {302, L"Nie udało się zapisać znaczników ReplayGain w %s."},
    {303, L"Wyrównaj głośność"},
    {304, L"Zapisz znaczniki ReplayGain"},
    {305, L"Głośność"},
    {306, L"Zbliża każdy plik do -18 LUFS w pełnych krokach po 1,5 dB, bez ponownego kodowania"},
    {307, L"Mierzy każdą zapisaną ścieżkę i zapisuje jej wzmocnienie utworu i albumu dla odtwarzaczy, które z nich korzystają"},
    {490,
     L"<h5>Cała biblioteka naraz</h5><p><b>Dodaj folder</b> (lub folder upuszczony na listę plików) "
     L"wypisuje każdą książkę z folderu i jego podfolderów na stronie \"Kolejka\": każdy folder "
     L"zawierający pliki MP3 to jedna książka, jej pliki w naturalnej kolejności. Wiersz pokazuje "
     L"książkę, liczbę jej plików, jej długość (pojawia się, gdy zostanie odczytana) i jej stan. Dopóki "
     L"kolejka zawiera książki, <b>Podziel audiobook</b> dzieli je wszystkie z bieżącymi ustawieniami, "
     L"kilka naraz: wybierasz jeden katalog docelowy, a ścieżki każdej książki trafiają tam do jej "
     L"własnego folderu, z albumem, autorem, okładką i rozdziałami książki. Jedno okno postępu pokazuje "
     L"książkę i ścieżkę w toku, każdy wiersz mówi, jak zakończyła się jego książka, a podsumowanie "
     L"zamyka przebieg. Książka podzielona już z tymi samymi plikami i ustawieniami jest pomijana. Gdy "
     L"folder książki zawiera ścieżki wcześniejszego przebiegu z innymi plikami lub ustawieniami, Korvane"
     L" proponuje ich zastąpienie. Anuluj zatrzymuje dzielone książki, które nie zostawiają żadnej "
     L"ścieżki; ukończone książki zostają. \"Wyczyść kolejkę\" opróżnia kolejkę.</p>"},
    {491,
     L"Foldery %d książek zawierają ścieżki wcześniejszego przebiegu z innymi plikami lub ustawieniami. "
     L"Podzielić te książki ponownie i zastąpić te ścieżki?"},
    {492, L"Zastąp ścieżki"},
    {493, L"Zachowaj ścieżki"},
    {494, L"Zostałyby zastąpione jego pliki (%d): %s"},
    {495, L"Żaden z jego plików nie nosi nazwy ścieżki ani listy odtwarzania tego przebiegu."},
    {496, L"Usunąć ścieżki anulowanego przebiegu?"},
    {497, L"Usuń ścieżki"},
    {498, L"Ścieżki anulowanego przebiegu zostały usunięte z %s."},
    {499, L"Nie można otworzyć folderu %s: nie znaleziono menedżera plików, który by go pokazał."},
    {510, L"Dzieli książkę na zaplanowane tutaj ścieżki, z cięciami po edycji."},
    {511, L"Przeciągnij cięcie, aby przenieść je do najbliższej pauzy (z wciśniętym Shift: dokładnie tam, gdzie zostanie upuszczone); dwuklik lub Insert: dodaj cięcie, Delete: usuń je, F2: zmień nazwę ścieżki, Ctrl+Z/Ctrl+Y: cofnij/ponów, Ctrl+kółko, + i −: powiększenie."},
    {512, L"Tytuł"},
    {513, L"Edytowany plan, ścieżki: %d; cięcia ustawione ręcznie: %d, na znacznikach rozdziałów: %d, w pauzie: %d z pozostałych %d."},
    {514, L"Dodaj cięcie tutaj"},
    {515, L"Usuń to cięcie"},
    {516, L"Cofnij"},
    {517, L"Ponów"},
    {518, L"Tytuł ścieżki %d:"},
    {519, L"Zmień nazwę ścieżki"},
    {520, L"Cięcia edytowane ręcznie w podglądzie zostaną utracone. Odrzucić edytowane cięcia?"},
    {521, L"Odrzuć cięcia"},
    {522, L"Edytuj dalej"},
    {523, L"Czarny: cięcie ustawione ręcznie. Przeciągnij cięcie, aby je przesunąć; podpowiedź wykresów wymienia pozostałe zmiany."},
    {440, L"Anuluj"},
    {441, L","},
    {442, L"Ten podział zapisałby około %d ścieżek. Podzielić mimo to?"},
    {443, L"Wybrany język obowiązuje od następnego uruchomienia programu Korvane."},
    {444, L"Zostanie zachowany tylko przy włączonej opcji „Zapisuj ustawienia i zapamiętuj katalogi”."},
    {445, L"Ustawienie wstępne ustawia naraz wszystkie opcje tej strony; ręczna zmiana opcji przełącza na „Ustawienia własne”."},
    {446, L"Długość, którą ścieżka osiąga co najmniej: cięcie trafia w następną pasującą pauzę, a bez wykrywania ciszy dokładnie w to miejsce."},
    {447, L"Długość ścieżki w minutach do wpisania; suwak oferuje też długości w sekundach."},
    {448, L"Ciąć w pauzie mowy zamiast w środku słowa."},
    {449, L"Co liczy się jako cisza: „automatyczny” mierzy własny szum tła nagrania; pozostałe poziomy są stałe."},
    {450, L"Jak długo musi trwać pauza, aby w niej ciąć; krótsze pauzy, jak oddech, są pomijane."},
    {451, L"Dodaje krótką ciszę przy każdym cięciu, aby żadna ścieżka nie zaczynała się ani nie kończyła gwałtownie."},
    {452, L"Rozdziały dłuższe niż długość ścieżki są dalej dzielone w pauzach; dotyczą ich opcje poniżej."},
    {453, L"Tnie w pierwszej pauzie dłuższej niż 1,4 s po osiągnięciu długości ścieżki. Pasuje do większości czytanych książek."},
    {454, L"Tnie w pauzach dłuższych niż 0,8 s i wstawia ciszę przy każdym cięciu. Do żywej rozmowy z dźwiękiem w tle."},
    {455, L"Tnie dokładnie przy długości ścieżki, bez szukania pauz."},
    {456, L"Tnie przy każdej pauzie dłuższej niż 2,5 s: jedna ścieżka na część nagrania."},
    {457, L"Opcje tak, jak ustawisz je poniżej."},
    {458, L"Każdy znacznik rozdziału książki zaczyna ścieżkę; wykrywanie ciszy dotyczy tylko długich rozdziałów dzielonych dalej."},
    {459, L"Długość ścieżki: %s"},
    {460, L"„Rozdziały” czekają na książkę ze znacznikami rozdziałów; do tego czasu obowiązują opcje poniżej."},
    {461, L"Lista nie ma już znaczników rozdziałów: opcje podziału to „Ustawienia własne”, dopóki nie pojawi się książka z rozdziałami."},
    {420, L"Pokaż tagi i rozdziały"},
    {421, L"Rozdziały"},
    {422, L"Początek"},
    {423, L"Upuść tutaj pliki MP3 lub foldery"},
    {424, L"Dodano pliki (%d): %s."},
    {425, L"Opcja „Dziel pliki osobno” jest włączona: ścieżki każdego pliku są nazywane od pliku, więc tytuł i album pochodzą z nazw plików."},
    {426, L"Użyj gatunku książki: %s"},
    {427, L"Okładka: %d × %d pikseli"},
    {428, L"Brak znaczników rozdziałów."},
    {429, L"z arkusza CUE %s"},
    {430, L"Brak okładki"},
    {431, L"Odczytywanie %s … podział rozpocznie się zaraz po odczytaniu pliku."},
    {530, L"Pliki lub opcje zmieniły się od czasu utworzenia tego planu."},
    {531, L"Analiza nagrania: %d %%"},
    {532, L"Analizę anulowano. „Odśwież” uruchamia ją ponownie."},
    {533, L"Odczyt poziomów do wykresu: %d %%"},
    {534, L"Zapisz plan…"},
    {535, L"Otwórz plan…"},
    {536, L"Zapisuje zaplanowane ścieżki jako arkusz CUE, aby później podzielić tak samo lub poprawić go ręcznie"},
    {537, L"Planuje podział na znacznikach arkusza CUE"},
    {538, L"Arkusze CUE"},
    {539, L"Nie można zapisać planu: %s"},
    {540, L"Nie można odczytać arkusza CUE %s: %s"},
    {541, L"Arkusz CUE %s wskazuje plik „%s”, którego nie ma na liście plików. Niczego nie zmieniono."},
    {542, L"Plan zapisano jako %s."},
    {543, L"Cięcia odpowiadają arkuszowi CUE %s."},
    {544, L"Przesuwaj znaczniki rozdziałów do najbliższej pauzy w odległości do"},
    {545, L"Znaczniki rozdziałów ze sklepów i programów zgrywających często są przesunięte o kilka sekund. Każdy znacznik przechodzi do najbliższej pauzy w tej liczbie sekund, tam, gdzie wypadłoby cięcie w pauzie, aby żadne słowo nie zostało ucięte."},
    {546, L"„%s” przesunięto z %s na %s (%s s), do pauzy %s s."},
    {547, L"Znaczniki rozdziałów przesunięte do pauz: %d z %d."},
    {550, L"Rozdziały są wykrywane w mowie: długa pauza, krótki mówiony tytuł („Rozdział siódmy”) i kolejna pauza zaczynają ścieżkę, nazwaną według tytułu lub numerowaną według kolejności."},
    {551, L"Dziel przy rozdziałach wykrytych w pauzach i mówionych tytułach książki zamiast przy jej własnych znacznikach rozdziałów."},
    {552, L"Rozpoznawaj tytuły po angielsku"},
    {553, L"Słucha każdego tytułu angielskim rozpoznawaniem mowy i nazywa według niego ścieżkę („Chapter 7”). Wyłącz dla książek w innych językach: ich rozdziały są wtedy numerowane według kolejności."},
    {554, L"Wyszukiwanie rozdziałów w %s ..."},
    {555, L"<h5>Rozdziały wykryte w mowie</h5><p>Książka bez znaczników rozdziałów otrzymuje ustawienie „Rozdziały (wykryte w mowie)”: Korvane słucha całej książki i uczy się jej własnych pauz; rozdział zaczyna się tam, gdzie po długiej dla tej książki pauzie następuje krótka zapowiedź („Rozdział siódmy”, „Część druga”) i kolejna pauza. Każda ścieżka zaczyna się w pauzie przed swoim tytułem. Z opcją „Rozpoznawaj tytuły po angielsku” angielskie rozpoznawanie mowy (pocketsphinx z modelem en-us) nazywa ścieżki według tytułów; w książkach w innych językach lub bez modelu rozdziały są numerowane według kolejności. Książka ze znacznikami rozdziałów zachowuje je, chyba że zaznaczysz „Wykryj rozdziały w mowie”. Podgląd pokazuje znalezione rozdziały, zanim cokolwiek zostanie zapisane.</p>"},
    {556, L"Lista nie ma już znaczników rozdziałów: „Rozdziały” wykrywa rozdziały w mowie."},
    {557, L"Różowy: rozdział wykryty w mowie."},
    {558, L"przy rozdziale wykrytym w mowie: %s (%s)"},
    {559, L"usłyszany tytuł: „%s”"},
    {560, L"długa pauza i krótka zapowiedź"},
    {573, L"Wyszukiwanie rozdziałów w %s: %d %%"},
    {580, L"Tnij w najdłuższej pauzie w ciągu"},
    {581, L"minut po długości ścieżki"},
    {582, L"Wyłączone: cięcie trafia w pierwszą pauzę po długości ścieżki. Włączone: spośród pauz w ciągu tylu minut po niej cięcie trafia w najdłuższą, aby ścieżki kończyły się tam, gdzie kończy się akapit lub rozdział; długości ścieżek bardziej się wtedy różnią."},
};

}  // namespace

// Returns the table as a TStringTable, the only way code outside this file reaches kPolish. The
// array is constexpr at namespace scope, so it is constant-initialized and lives for the whole
// program. Any view of it that TStringTable keeps therefore stays valid, and it can be used even
// from other static initializers.
TStringTable PolishStrings() { return kPolish; }

}  // namespace loc

/*
 * Supplies the Portuguese text for the program's numbered messages. kPortuguese pairs each message
 * id with a wide-string translation, and PortugueseStrings hands the whole array out as a
 * TStringTable. The array is constexpr and sits in an unnamed namespace, so other files can reach
 * it only through that function. It has static storage, so anything the returned table refers to
 * stays valid for the whole run. Adding or changing a translation means editing an entry here; no
 * other code in the file needs to change.
 */
#include "localization/StringTables.h"

// The Portuguese table, in Brazilian usage ("arquivo", "salvar"), chosen for
// the larger number of readers. It lacks 14-19, 78, 82-83, 102, 110,
// 124-126, 137, 139 and 148-154, which show in English; the help names those
// controls as shown.

namespace loc {

namespace {

// Each entry is an id followed by a wide literal. The id, not the text, is the key, so repeated
// texts are fine: 204 and 338 are both "Fechar", and 283, 329 and 356 are all "Duração". Ids are
// grouped by feature rather than sorted (230-235 come after 368, and 257 after 383), so nothing
// that searches this array may assume ascending ids. A translation must keep the English
// placeholders in the same number, order and type; for example, 364 takes %d, %d, %s, %d. With
// printf-style formatting, the %% in 531 and 573 prints a single percent sign.
constexpr TStringEntry kPortuguese[] = {
    {5, L"Adicionar"},
    {6, L"Adicionar arquivos"},
    {7, L"Adiciona arquivos à lista de arquivos do audiolivro."},
    {8, L"Remover"},
    {9, L"Remover arquivo"},
    {10, L"Remove o arquivo selecionado da lista de arquivos do audiolivro."},
    {11, L"Dividir"},
    {12, L"Dividir audiolivro"},
    {13, L"Divide os arquivos do audiolivro."},
    {20, L"Duração da faixa"},
    {21, L"Prefixo da faixa"},
    {22, L"Faixa"},
    {23, L"Ajuda"},
    {24, L"Mostra a ajuda do Korvane."},
    {25, L"Sobre o Korvane"},
    {26, L"Mostra informações sobre o Korvane."},
    {27, L"Sair"},
    {28, L"Encerra o programa."},
    {29, L"Arquivos MP3 do audiolivro"},
    {30, L"Tag ID3"},
    {31, L"Divisão"},
    {32, L"Opções"},
    {33, L"Progresso"},
    {34, L"Bem-vindo ao Korvane!"},
    {36, L"Copyright \u00A9 2026 Os desenvolvedores do Korvane"},
    {37, L"Este é um software livre, fornecido sem nenhuma garantia"},
    {38, L"O Korvane é software livre, distribuído sob a Licença Pública Geral GNU, versão 3 ou posterior."},
    {39, L"Agradecimentos especiais a:"},
    {40, L"Para mais informações, visite nosso site:"},
    {41, L"Selecione a pasta de destino"},
    {42, L"Gravado: “%s”"},
    {43, L"O audiolivro foi dividido com sucesso."},
    {44, L"Cancelado pelo usuário!"},
    {45, L"Ocorreu um erro: %s."},
    {46, L"Adicionar arquivos do audiolivro"},
    {47, L"A pasta %s não está vazia. Sobrescrever os arquivos existentes, se necessário?"},
    {48, L"Arquivos MP3"},
    {49, L"Todos os arquivos"},
    {50, L"%s adicionado."},
    {51, L"%s removido."},
    {52, L"min"},
    {53, L"s"},
    {54, L"ms"},
    {55, L"Duração mínima da faixa alterada para %d minutos."},
    {56, L"Duração mínima da faixa alterada para %d segundos."},
    {57, L"Dividindo %s ..."},
    {58, L"Dividindo ..."},
    {59, L"Interrompa a divisão primeiro."},
    {60, L"Deseja realmente sair?"},
    {61, L"Nome base das faixas alterado para “%s”."},
    {67, L"Arquivo %s não encontrado."},
    {68, L"Não foi possível abrir o arquivo %s."},
    {69, L"Pasta %s não encontrada."},
    {70, L"Não foi possível abrir a pasta %s."},
    {71, L"Erro ao inicializar o decodificador de áudio."},
    {72, L"Erro ao ler o arquivo."},
    {73, L"Erro ao gravar o arquivo."},
    {74, L"Erro ao abrir o arquivo."},
    {75, L"O arquivo de áudio de entrada está corrompido."},
    {76, L"Erro no mecanismo de divisão."},
    {77, L"Ocorreu um erro inesperado."},
    {79, L"Deseja salvar o arquivo de log?"},
    {80, L"Salvar arquivo de log"},
    {87, L"Tradução para o português: os desenvolvedores do Korvane"},
    {90, L"Ajuda do Korvane"},
    {91,
     L"<br><br>"
     L"<h5>Introdução</h5>"
     L"<p>O Korvane divide arquivos MP3 grandes em faixas menores sem recodificá-los: os quadros de áudio "
     L"são copiados byte a byte, então cada faixa soa exatamente como o original e nada se perde. Cada "
     L"corte é feito em uma pausa da fala, encontrada pela detecção de silêncio, o que serve para "
     L"audiolivros, palestras, radionovelas, podcasts e qualquer outra gravação falada.</p>"
     L"<p>Faixas curtas deixam gravações longas muito mais práticas em players portáteis e celulares: você "
     L"pode avançar, voltar e reencontrar o ponto onde parou. O Korvane pode ser usado só com o teclado e "
     L"funciona com leitores de tela como o Orca e com ampliadores de tela.</p>"
     L"<p><i>Da descrição do projeto Korvane.</i></p>"
     L"<h5>Como usar o programa</h5>"
     L"<p>O Korvane transforma uma gravação longa, ou um livro formado por vários arquivos MP3, em faixas "
     L"numeradas com mais ou menos a duração que você escolher. Bastam dois passos:</p>"
     L"<p><b>Primeiro</b>, adicione um ou mais arquivos que formam o audiolivro MP3. Os arquivos devem ser "
     L"adicionados na ordem correta.</p>"
     L"<p><b>Depois</b>, inicie a divisão automática, selecione uma pasta de destino e acompanhe o "
     L"progresso.</p>"
     L"<p>Também é possível arrastar arquivos do gerenciador de arquivos para a lista ou informá-los na "
     L"linha de comando ao iniciar o Korvane. Vários "
     L"arquivos escolhidos, soltos ou informados na linha de comando de uma vez são ordenados pelo nome, com os números em ordem natural "
     L"(Parte 2 antes de Parte 10).</p>"
     L"<p>Quando uma faixa atinge a duração da faixa, o Korvane espera a próxima pausa que dure pelo menos "
     L"a duração mínima e corta no meio dela; por isso as faixas costumam ficar um pouco mais longas que a "
     L"duração escolhida. Sem a detecção de silêncio, o corte é feito exatamente na duração da faixa.</p>"
     L"<p>A divisão também funciona sem janela: o comando <tt>korvane-split</tt> recebe os arquivos MP3 e "
     L"opções como <tt>--preset audiobook</tt>, <tt>--track-length 600</tt>, <tt>--noise auto</tt> e "
     L"<tt>-o</tt> para a pasta de destino. <tt>korvane-split --help</tt> lista todas as opções.</p>"
     L"<h5>Os controles</h5>"
     L"<dl>"
     L"<dt><b>Adicionar arquivos</b></dt><dd>Abre uma janela em que você escolhe os arquivos MP3 do "
     L"audiolivro.</dd>"
     L"<dt><b>Dividir audiolivro</b></dt><dd>Pede a pasta de destino e divide em faixas os arquivos da "
     L"lista.</dd>"
     L"<dt><b>Duração da faixa</b></dt><dd>Este controle deslizante define a duração preferida das faixas "
     L"entre 5 segundos e 90 minutos.</dd>"
     L"<dt><b>Ajuda</b></dt><dd>Mostra esta página.</dd>"
     L"<dt><b>Sobre o Korvane</b></dt><dd>Mostra a versão do Korvane, o aviso de direitos autorais e o "
     L"endereço do site.</dd>"
     L"<dt><b>Sair</b></dt><dd>Fecha o Korvane.</dd>"
     L"<dt><b>Predefinições</b></dt><dd>Audiolivro (pausas de pelo menos 1,4 segundo), Podcast "
     L"(pausas de pelo menos 0,8 segundo, silêncio extra em cada corte), Por tempo (corte exatamente na "
     L"duração da faixa) e Por pausas (um corte em cada pausa de pelo menos 2,5 segundos) definem todas as "
     L"opções de divisão de uma vez, as que procuram pausas com o nível de ruído automático; se você mudar uma opção por "
     L"conta própria, Configurações personalizadas é selecionado.</dd>"
     L"<dt><b>Split in the middle of a silence section</b></dt><dd>Com esta caixa marcada, os cortes ficam "
     L"nas pausas; desmarcada, o Korvane corta exatamente na duração da faixa.</dd>"
     L"<dt><b>Nível de ruído</b></dt><dd>Diz quão silenciosa uma pausa precisa ser: “baixo” aceita apenas "
     L"silêncio quase total, “médio” serve para a maioria das gravações e “alto” aceita também chiado e "
     L"ruído de fundo. “Automático” mede o ruído de fundo e o nível da fala da própria gravação no último "
     L"minuto e coloca o limiar de silêncio entre os dois. Assim ele funciona tanto em gravações baixas "
     L"quanto em gravações ruidosas.</dd>"
     L"<dt><b>Duração mínima</b></dt><dd>Uma pausa precisa durar pelo menos esse tempo para receber um "
     L"corte; pausas mais curtas, como a respiração entre duas frases, são ignoradas.</dd>"
     L"<dt><b>Insert additional silence before and after split</b></dt><dd>Esta caixa acrescenta um breve "
     L"silêncio em cada corte, para que nenhuma faixa comece ou termine de forma abrupta.</dd>"
     L"<dt><b>Tag ID3</b></dt><dd>Nesta página você define o título, o álbum, o autor, o gênero e o "
     L"comentário gravados em cada faixa, e onde o número da faixa fica no título.</dd>"
     L"<dt><b>Opções</b></dt><dd>Nesta página você escolhe o idioma, se as configurações são salvas, se uma "
     L"lista de reprodução é criada, se vários arquivos são mesclados antes da divisão e onde as faixas são "
     L"gravadas.</dd>"
     L"</dl>"
     L"<h5>Atalhos de teclado</h5>"
     L"<dl>"
     L"<dt><b>Na janela principal</b></dt>"
     L"<dd>Adicionar arquivos: Ctrl + O</dd>"
     L"<dd>Remover o arquivo selecionado: Delete</dd>"
     L"<dd>Dividir: Ctrl + S</dd>"
     L"<dd>Pré-visualização: Ctrl + P</dd>"
     L"<dd>Cancelar a divisão: Esc</dd>"
     L"<dd>Ajuda: F1</dd>"
     L"<dd>Sair: Alt + F4</dd>"
     L"<dd>Página seguinte ou anterior: Ctrl + Tab ou Ctrl + Page Down, Ctrl + Shift + Tab ou Ctrl + Page Up</dd>"
     L"<dt><b>Na pré-visualização</b></dt>"
     L"<dd>Corte anterior ou seguinte: seta para a esquerda ou para a direita</dd>"
     L"<dd>Tocar ou parar o corte: Espaço</dd>"
     L"<dd>Mover o corte selecionado: arrastá-lo (cai na pausa mais próxima; com Shift premido, exatamente onde é largado), ou Ctrl + seta para a esquerda ou para a direita (uma décima de segundo; com Shift, um segundo)</dd>"
     L"<dd>Adicionar um corte: duplo clique, Insert ou A (na posição de reprodução durante a reprodução)</dd>"
     L"<dd>Eliminar o corte selecionado: Delete</dd>"
     L"<dd>Mudar o nome de uma faixa: F2, Enter ou duplo clique na lista</dd>"
     L"<dd>Anular ou refazer uma edição: Ctrl + Z, Ctrl + Y</dd>"
     L"<dd>Ampliar a vista geral: Ctrl + roda, + e −</dd>"
     L"<dd>Dividir o plano editado: Dividir (Dividir na janela principal faz o mesmo)</dd>"
     L"<dd>Fechar a pré-visualização: Esc</dd>"
     L"</dl>"},
    {92, L"Precisamos da sua ajuda:\nA tradução do programa para o português ainda está incompleta.\nEntre em contato com os autores e apoie o projeto."},
    {93, L"Predefinições"},
    {94, L"Audiolivro"},
    {95, L"Podcast (pausas curtas com ruído de fundo)"},
    {96, L"Por tempo (divisão exata sem detecção de silêncio)"},
    {97, L"Por pausas (divisão em cada pausa)"},
    {98, L"Configurações personalizadas"},
    {99, L"o mais curta possível"},
    {100, L"Opções de divisão"},
    {101, L"Detecção de silêncio"},
    {103, L"Definição de silêncio"},
    {104, L"Nível de ruído"},
    {105, L"baixo"},
    {106, L"médio"},
    {107, L"alto"},
    {108, L"automático"},
    {109, L"Duração mínima"},
    {111, L"Modo automático"},
    {112, L"Configurações padrão"},
    {113, L"Opções de criação"},
    {114, L"Criar tags ID3"},
    {115, L"Versão"},
    {116, L"ID3v1.1"},
    {117, L"ID3v2.3"},
    {118, L"ID3v1.1 e ID3v2.3"},
    {119, L"Conteúdo"},
    {120, L"Gerar o título a partir do nome do arquivo de áudio"},
    {121, L"Gerar o nome do álbum a partir do título"},
    {122, L"Título"},
    {123, L"Álbum"},
    {127, L"Autor"},
    {128, L"Comentário"},
    {129, L"Exemplo:"},
    {130, L"Posição do número da faixa"},
    {131, L"Adicionar o número da faixa no início do título"},
    {132, L"Adicionar o número da faixa no fim do título"},
    {133, L"Formato do número da faixa"},
    {134, L"sem zeros à esquerda"},
    {135, L"2 dígitos"},
    {136, L"3 dígitos"},
    {138, L"Geral"},
    {140, L"Tratamento de arquivos"},
    {141, L"Tratamento de pastas"},
    {142, L"Salvar as configurações e lembrar as pastas"},
    {143, L"Mesclar os arquivos antes de dividir"},
    {144, L"Dividir os arquivos separadamente"},
    {145, L"Criar lista de reprodução"},
    {146, L"Criar automaticamente uma subpasta para os arquivos divididos na pasta de destino"},
    {147, L"Usar a pasta de origem como destino padrão"},
    {155, L"Dividir nesta pasta sobrescreveria o arquivo de origem %s com uma faixa. Selecione outra pasta de destino."},
    {320, L"Pré-visualizar"},
    {321, L"Pré-visualizar a divisão"},
    {322, L"Mostra onde cada corte vai ficar e permite ouvi-lo antes de qualquer coisa ser gravada"},
    {323, L"Pré-visualização da divisão"},
    {324, L"Analisando a gravação ..."},
    {325, L"%d faixas previstas; %d de %d cortes caem em uma pausa."},
    {326, L"Nº"},
    {327, L"Nome do arquivo"},
    {328, L"Início"},
    {329, L"Duração"},
    {330, L"Corte"},
    {331, L"pausa de %s s"},
    {332, L"nenhuma pausa encontrada"},
    {333, L"na duração da faixa"},
    {334, L"fim da gravação"},
    {335, L"Reproduzir"},
    {336, L"Parar"},
    {337, L"Atualizar"},
    {338, L"Fechar"},
    {339, L"Nenhuma saída de som foi encontrada (PulseAudio ou ALSA), então o corte não pode ser reproduzido aqui."},
    {340, L"Reproduz 3 segundos antes e 3 segundos depois do corte selecionado (Espaço)"},
    {341, L"Planeja a divisão de novo com as configurações atuais da janela principal"},
    {342, L"Corte entre as faixas %d e %d em %s: %s"},
    {343, L"Selecione um corte no gráfico ou na lista para ampliá-lo."},
    {344, L"Azul: nível por segundo · linha laranja: limiar de silêncio · linhas pontilhadas: duração da faixa · verde: corte em uma pausa · vermelho: corte sem pausa. Esquerda/Direita: corte anterior/seguinte, Espaço: reproduzir."},
    {345, L"A análise falhou: %s"},
    {346, L"Não foi possível reproduzir o som."},
    {347, L"As fontes ou as definições do livro mudaram desde que as suas faixas foram escritas em %s."},
    {348, L"Livros divididos: %d, ignorados: %d, falhados: %d. Faixas escritas: %d, áudio: %s, tempo: %s."},
    {349, L"Falhados: %s"},
    {350, L"Não foi possível criar o diretório %s."},
    {351, L"Adicionar pasta"},
    {352, L"Adiciona à fila cada livro de uma pasta e das suas subpastas."},
    {353, L"%s não contém arquivos MP3."},
    {354, L"Livro"},
    {355, L"Arquivos"},
    {356, L"Duração"},
    {357, L"Estado"},
    {358, L"aguardando"},
    {359, L"dividindo …"},
    {360, L"%d faixas escritas"},
    {361, L"ignorado: já dividido"},
    {362, L"falhou: %s"},
    {363, L"cancelado"},
    {364, L"Livro %d de %d: %s – faixa %d"},
    {365, L"Limpar a fila"},
    {366, L"Fila"},
    {367, L"Escolha uma pasta de audiolivros"},
    {368, L"Escolha para onde vão as pastas dos livros"},
    {230, L"%s não é um arquivo comum."},
    {231, L"Nenhuma faixa foi gravada: nenhum quadro de áudio MPEG foi encontrado nos arquivos."},
    {232, L"O arquivo %s aparece mais de uma vez na lista; ele é dividido a cada vez."},
    {233, L"O prefixo das faixas não pode conter caracteres de controle, como quebras de linha ou tabulações."},
    {234, L"O arquivo de faixa %s já existe."},
    {200, L"Faixas: %d. Pasta: %s"},
    {201, L"O audiolivro foi dividido, mas não foi encontrada nenhuma pausa onde um corte era devido."},
    {202, L"Muito mais longas que a duração de faixa desejada: %s"},
    {203, L"Abrir pasta"},
    {204, L"Fechar"},
    {280, L"Cancelado pelo usuário! %d faixas foram concluídas; estão em %s."},
    {281, L"Faixa %d – arquivo %d de %d"},
    {282, L"Arquivo"},
    {283, L"Duração"},
    {284, L"Formato"},
    {285, L"Título / Álbum"},
    {286, L"%d kbit/s"},
    {287, L"VBR ~%d kbit/s"},
    {288, L"mono"},
    {289, L"estéreo"},
    {290, L"ilegível"},
    {291, L"Não é possível ler %s (%s)."},
    {292, L"nenhum áudio MPEG encontrado"},
    {293, L"%s já está na lista."},
    {294, L"%s no total – cerca de %d faixas"},
    {295, L"%s no total"},
    {296, L"lendo …"},
    {250, L"Capítulos"},
    {251, L"Copiar a imagem de capa da origem"},
    {252, L"Números de faixa com o total (3/12)"},
    {253, L"Dividir capítulos longos nas pausas"},
    {254, L"A imagem de capa de %s tem mais de 16 MB; as faixas ficam sem ela."},
    {255, L"Algumas marcas de capítulo de %s foram ordenadas ou omitidas (fora de ordem, repetidas, após o fim do áudio ou com tempo inválido)."},
    {256, L"%s não tem marcas de capítulo."},
    {380, L"Capítulo"},
    {381, L"Não está instalado nenhum modelo de voz em inglês (pocketsphinx-en-us): os capítulos de %s são encontrados apenas pelas pausas e numerados pela sua posição."},
    {382, L"Capítulos (encontrados na fala)"},
    {383, L"Encontrar os capítulos na fala"},
    {257,
     L"<h5>Capítulos, capa e álbum</h5><p>O Korvane lê as etiquetas do primeiro arquivo: o álbum e o autor "
     L"passam a ser o álbum e o artista das faixas, a menos que você indique outros na página de etiquetas "
     L"ID3, e a imagem de capa é copiada sem alterações para cada faixa (a menos que desmarque \"Copiar a "
     L"imagem de capa da origem\"). Quando os arquivos têm marcas de capítulo (capítulos ID3v2 ou uma folha"
     L" CUE com o mesmo nome ao lado do arquivo MP3), escolha a predefinição \"Capítulos\": cada capítulo "
     L"começa uma nova faixa no quadro mais próximo e lhe dá o seu título. Com \"Dividir capítulos longos "
     L"nas pausas\", os capítulos mais longos que a duração da faixa são divididos também nas pausas. A "
     L"subpasta e a lista de reprodução recebem o nome do álbum quando as etiquetas indicam um.</p>"},
    {258, L"numa marca de capítulo"},
    {297, L"não é um arquivo comum"},
    {235, L"%d dos arquivos já estão na lista; não foram adicionados novamente."},
    {470, L"Medindo a intensidade sonora de %s…"},
    {471, L"%s LUFS"},
    {472, L"silêncio"},
    {480, L"A detecção automática de silêncio falhou. Reduza a duração mínima do silêncio (--min-silence) ou verifique o seu arquivo MP3 de origem."},
    {481, L"numa marca da folha CUE"},
    {482, L"numa mudança de capítulo encontrada na fala"},
    {483, L"colocado à mão"},
    {484, L"%d faixas previstas; %d cortes em marcas de capítulo, %d dos outros %d numa pausa."},
    {485, L"Azul: nível por segundo · linha laranja: limiar de silêncio · linhas pontilhadas: duração da faixa · verde: corte em uma pausa · castanho: corte numa marca de capítulo · vermelho: corte sem pausa. Esquerda/Direita: corte anterior/seguinte, Espaço: reproduzir."},
    {486, L"Capítulos muito mais longos do que a duração de faixa desejada: %s. \"Dividir capítulos longos nas pausas\" iria cortá-los mais."},
    {300, L"%s não é um arquivo MPEG Layer III: seu volume não pode ser alterado sem recodificação, então seus quadros são copiados sem alteração."},
    {301, L"%s recebe menos ganho do que um volume uniforme pede, para que seus picos não saturem."},
    {302, L"Não foi possível gravar as etiquetas ReplayGain em %s."},
    {303, L"Uniformizar o volume"},
    {304, L"Gravar etiquetas ReplayGain"},
    {305, L"Intensidade sonora"},
    {306, L"Leva cada arquivo para perto de -18 LUFS em passos inteiros de 1,5 dB, sem recodificar"},
    {307, L"Mede cada faixa como foi gravada e guarda o ganho de faixa e de álbum para os reprodutores que os usam"},
    {490,
     L"<h5>Uma biblioteca inteira de uma vez</h5><p><b>Adicionar pasta</b> (ou uma pasta arrastada para a"
     L" lista de arquivos) lista cada livro da pasta e de suas subpastas na página \"Fila\": cada pasta "
     L"que contém arquivos MP3 é um livro, com seus arquivos em ordem natural. Uma linha mostra o livro, "
     L"seu número de arquivos, sua duração (aparece assim que é lida) e seu status. Enquanto a fila tiver"
     L" livros, <b>Dividir audiolivro</b> divide todos com as configurações atuais, vários ao mesmo "
     L"tempo: você escolhe um destino e as faixas de cada livro vão para uma pasta própria ali, com o "
     L"álbum, o autor, a capa e os capítulos do livro. Uma janela de progresso mostra o livro e a faixa "
     L"em andamento, cada linha diz como seu livro terminou e um resumo encerra a execução. Um livro já "
     L"dividido com os mesmos arquivos e configurações é ignorado. Quando a pasta de um livro contém "
     L"faixas de uma execução anterior com outros arquivos ou configurações, o Korvane oferece substituí-"
     L"las. Cancelar interrompe os livros em andamento, que não deixam nenhuma faixa; os livros "
     L"concluídos permanecem. \"Limpar a fila\" esvazia a fila.</p>"},
    {491,
     L"As pastas de %d livros contêm faixas de uma execução anterior com outros arquivos ou "
     L"configurações. Dividir esses livros novamente e substituir essas faixas?"},
    {492, L"Substituir faixas"},
    {493, L"Manter faixas"},
    {494, L"%d de seus arquivos seriam substituídos: %s"},
    {495, L"Nenhum de seus arquivos tem o nome de uma faixa ou da lista de reprodução desta execução."},
    {496, L"Remover as faixas da execução cancelada?"},
    {497, L"Remover faixas"},
    {498, L"As faixas da execução cancelada foram removidas de %s."},
    {499, L"Não foi possível abrir a pasta %s: nenhum gerenciador de arquivos foi encontrado para mostrá-la."},
    {510, L"Divide o livro nas faixas previstas aqui, com os cortes tal como foram editados."},
    {511, L"Arraste um corte para o levar à pausa mais próxima (com Shift premido, exatamente onde o largar); duplo clique ou Insert: adicionar um corte, Delete: removê-lo, F2: mudar o nome da faixa, Ctrl+Z/Ctrl+Y: anular/refazer, Ctrl+roda, + e −: zoom."},
    {512, L"Título"},
    {513, L"Plano editado, %d faixas: %d cortes colocados à mão, %d em marcas de capítulo, %d dos outros %d numa pausa."},
    {514, L"Adicionar um corte aqui"},
    {515, L"Eliminar este corte"},
    {516, L"Anular"},
    {517, L"Refazer"},
    {518, L"Título da faixa %d:"},
    {519, L"Mudar o nome da faixa"},
    {520, L"Os cortes editados à mão na pré-visualização serão perdidos. Descartar os cortes editados?"},
    {521, L"Descartar cortes"},
    {522, L"Continuar a editar"},
    {523, L"Preto: corte colocado à mão. Arraste um corte para o mover; a dica dos gráficos indica as outras edições."},
    {440, L"Cancelar"},
    {441, L","},
    {442, L"Esta divisão gravaria cerca de %d faixas. Dividir mesmo assim?"},
    {443, L"O idioma escolhido vale a partir da próxima inicialização do Korvane."},
    {444, L"Ele só é mantido com \"Salvar as configurações e lembrar as pastas\" ativado."},
    {445, L"Uma predefinição ajusta de uma vez todas as opções desta página; mudar uma opção à mão passa para \"Configurações personalizadas\"."},
    {446, L"A duração que uma faixa atinge no mínimo: o corte vai para a próxima pausa adequada, ou exatamente ali sem detecção de silêncio."},
    {447, L"A duração da faixa em minutos, para digitar; o controle deslizante também oferece durações em segundos."},
    {448, L"Cortar numa pausa da fala em vez de no meio de uma palavra."},
    {449, L"O que conta como silêncio: \"automático\" mede o próprio ruído de fundo da gravação; os outros níveis são fixos."},
    {450, L"Quanto uma pausa deve durar para receber um corte; pausas mais curtas, como uma respiração, são ignoradas."},
    {451, L"Acrescenta um breve silêncio em cada corte, para que nenhuma faixa comece ou termine de repente."},
    {452, L"Capítulos mais longos que a duração da faixa são divididos nas pausas; as opções abaixo valem para eles."},
    {453, L"Corta na primeira pausa de mais de 1,4 s depois de atingida a duração da faixa. Serve para a maioria dos livros narrados."},
    {454, L"Corta em pausas de mais de 0,8 s e insere silêncio em cada corte. Para conversas animadas com som de fundo."},
    {455, L"Corta exatamente na duração da faixa, sem procurar pausas."},
    {456, L"Corta em cada pausa de mais de 2,5 s: uma faixa por parte da gravação."},
    {457, L"As opções como você as ajusta abaixo."},
    {458, L"Cada marca de capítulo do livro inicia uma faixa; a detecção de silêncio só vale para capítulos longos divididos mais."},
    {459, L"Duração da faixa: %s"},
    {460, L"\"Capítulos\" espera um livro com marcas de capítulo; até lá valem as opções abaixo."},
    {461, L"A lista não tem mais marcas de capítulo: as opções de divisão ficam em \"Configurações personalizadas\" até que um livro com capítulos seja listado."},
    {420, L"Mostrar etiquetas e capítulos"},
    {421, L"Capítulos"},
    {422, L"Início"},
    {423, L"Solte aqui arquivos MP3 ou pastas"},
    {424, L"%d arquivos adicionados: %s."},
    {425, L"\"Dividir os arquivos separadamente\" está ativado: as faixas de cada arquivo recebem o nome do arquivo, por isso o título e o álbum vêm dos nomes dos arquivos."},
    {426, L"Usar o gênero do livro: %s"},
    {427, L"Capa: %d × %d pixels"},
    {428, L"Nenhuma marca de capítulo."},
    {429, L"da folha CUE %s"},
    {430, L"Sem capa"},
    {431, L"Lendo %s … a divisão começa assim que o arquivo for lido."},
    {530, L"Os arquivos ou as opções mudaram desde que este plano foi feito."},
    {531, L"Analisando a gravação: %d %%"},
    {532, L"A análise foi cancelada. \"Atualizar\" a inicia de novo."},
    {533, L"Lendo os níveis para o gráfico: %d %%"},
    {534, L"Salvar plano…"},
    {535, L"Abrir plano…"},
    {536, L"Salva as faixas previstas como folha CUE, para dividir do mesmo modo depois ou editá-la à mão"},
    {537, L"Planeja a divisão nas marcas de uma folha CUE"},
    {538, L"Folhas CUE"},
    {539, L"Não foi possível salvar o plano: %s"},
    {540, L"Não foi possível ler a folha CUE %s: %s"},
    {541, L"A folha CUE %s nomeia o arquivo \"%s\", que não está na lista de arquivos. Nada foi alterado."},
    {542, L"O plano foi salvo como %s."},
    {543, L"Os cortes seguem a folha CUE %s."},
    {544, L"Mover as marcas de capítulo para a pausa mais próxima, a menos de"},
    {545, L"As marcas de capítulo de lojas e programas de extração costumam estar alguns segundos fora. Cada marca passa para a pausa mais próxima dentro destes segundos, onde iria um corte em pausa, para que nenhuma palavra seja cortada."},
    {546, L"\"%s\" movida de %s para %s (%s s), para uma pausa de %s s."},
    {547, L"Marcas de capítulo movidas para pausas: %d de %d."},
    {550, L"Os capítulos são encontrados na fala: uma pausa longa, um título falado curto (\"Capítulo sete\") e outra pausa iniciam uma faixa, com o nome do título ou numerada pela sua posição."},
    {551, L"Dividir nos capítulos encontrados nas pausas e nos títulos falados do livro, em vez de nas suas próprias marcas de capítulo."},
    {552, L"Reconhecer títulos em inglês"},
    {553, L"Ouve cada título com o reconhecimento de fala em inglês e dá o nome dele à faixa (\"Chapter 7\"). Desative para livros em outros idiomas: os capítulos são então numerados pela sua posição."},
    {554, L"Procurando os capítulos de %s ..."},
    {555, L"<h5>Capítulos encontrados na fala</h5><p>Um livro sem marcas de capítulo recebe a predefinição \"Capítulos (encontrados na fala)\": o Korvane ouve o livro inteiro e aprende as suas próprias pausas; um capítulo começa onde uma pausa longa para este livro é seguida de um anúncio curto (\"Capítulo sete\", \"Parte dois\") e de outra pausa. Cada faixa começa na pausa antes do seu título. Com \"Reconhecer títulos em inglês\", o reconhecimento de fala em inglês (pocketsphinx com o modelo en-us) dá às faixas o nome dos títulos; em livros em outros idiomas, ou sem o modelo, os capítulos são numerados pela sua posição. Um livro com marcas de capítulo as mantém, a menos que você marque \"Encontrar os capítulos na fala\". A pré-visualização mostra os capítulos encontrados antes de qualquer coisa ser gravada.</p>"},
    {556, L"A lista não tem mais marcas de capítulo: \"Capítulos\" encontra os capítulos na fala."},
    {557, L"Rosa: capítulo encontrado na fala."},
    {558, L"num capítulo encontrado na fala: %s (%s)"},
    {559, L"título ouvido: \"%s\""},
    {560, L"pausa longa e anúncio curto"},
    {573, L"Procurando os capítulos de %s: %d %%"},
    {580, L"Cortar na pausa mais longa dentro de"},
    {581, L"minutos após a duração da faixa"},
    {582, L"Desligado: a primeira pausa após a duração da faixa recebe o corte. Ligado: das pausas dentro desses minutos após ela, a mais longa recebe o corte, para que as faixas terminem onde termina um parágrafo ou um capítulo; a duração das faixas varia então mais."},
};

}  // namespace

TStringTable PortugueseStrings() { return kPortuguese; }

}  // namespace loc

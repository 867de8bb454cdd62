/*
 * Keeps one constant table of failure texts and finds a row in it by language code. The lookup
 * goes through the table up to twice, first with the whole code and then with the part before its
 * first separator, and ends at the first row if both passes fail. It therefore returns a row for
 * whatever code it is given, as a reference into the static table that callers need not copy.
 */
#include "GUI/CommunityClient/TransportFailureTexts.h"

namespace community {

namespace {

// Folds only A to Z, whatever the locale; other bytes must match exactly. The length check comes
// first because the loop indexes b by the length of a.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

} // namespace

// Exact characters matter: the Russian no-connection text has a no-break space (U+00A0)
// between "с" and "интернетом"; the Japanese and Chinese texts end with U+3002; the
// Italian cannot-connect text has no full stop. All in NFC.
const std::array<TransportFailureTexts, 16>& transportFailureTexts() {
    // Built once, on the first call. English must stay first, since the lookup falls back to index
    // 0. The array size must follow the number of rows: with too few, the remaining entries would
    // be empty, and an empty language code would match one of them.
    static const std::array<TransportFailureTexts, 16> kTexts = {{
        {"en", "The Internet connection appears to be offline.", "The request timed out.",
         "Could not connect to the server."},
        {"fr", "La connexion Internet semble interrompue.", "La requête a expiré.",
         "Connexion au serveur impossible."},
        {"de", "Es besteht anscheinend keine Verbindung zum Internet.",
         "Zeitüberschreitung bei der Anforderung.", "Verbindung zum Server konnte nicht hergestellt werden."},
        {"it", "La connessione a internet sembra essere disattivata.", "Tempo di richiesta scaduto.",
         "Impossibile connettersi al server"},
        {"ja", "インターネット接続がオフラインのようです。", "リクエストがタイムアウトになりました。",
         "サーバに接続できませんでした。"},
        {"pt", "A conexão à internet parece estar desativada.", "Esgotou-se o tempo limite da solicitação.",
         "Não foi possível conectar ao servidor."},
        {"ru", "Вероятно, соединение с\u00a0интернетом прервано.", "Превышен лимит времени на запрос.",
         "Не удалось подключиться к серверу."},
        {"es", "La conexión a internet parece estar desactivada.", "Se ha agotado el tiempo de espera.",
         "No se ha podido establecer conexión con el servidor."},
        {"ko", "인터넷 연결이 오프라인 상태입니다.", "요청한 시간이 초과되었습니다.",
         "서버에 연결할 수 없습니다."},
        {"nl", "De internetverbinding is offline.", "Time-out van het verzoek.",
         "Geen verbinding met de server mogelijk."},
        {"zh-Hans", "似乎已断开与互联网的连接。", "请求超时。", "无法连接服务器。"},
        {"sv", "Internetanslutningen verkar vara nedkopplad.", "Begäran nådde en maxtidsgräns.",
         "Kunde inte ansluta till servern."},
        {"nb", "Internett ser ut til å være frakoblet.", "Tidsavbrudd for forespørselen.",
         "Kunne ikke koble til tjeneren."},
        {"fi", "Internet-yhteys on pois päältä.", "Pyyntö aikakatkaistiin.",
         "Palvelimeen ei saatu yhteyttä."},
        {"tr", "İnternet bağlantısı çevrimdışı gözüküyor.", "İstek zaman aşımına uğradı.",
         "Sunucuya bağlanamadı."},
        {"zh-Hant", "Internet連線已斷開。", "要求逾時。", "無法連接伺服器。"},
    }};
    return kTexts;
}

const TransportFailureTexts& transportFailureTextsFor(std::string_view languageCode) {
    const auto& texts = transportFailureTexts();
    // The whole code goes first so that "zh-Hans" and "zh-Hant" find their own rows; cut to "zh"
    // they would match none.
    for (const TransportFailureTexts& row : texts)
        if (equalIgnoringAsciiCase(row.languageCode, languageCode)) return row;
    // Either separator ends the language part: "fr-CA" and "fr_CA" both give "fr". Without one,
    // find_first_of returns npos and substr keeps the whole code, so the second pass just fails
    // again. "zh-TW" becomes "zh", which has no row, and gets English.
    const std::string_view language = languageCode.substr(0, languageCode.find_first_of("-_"));
    for (const TransportFailureTexts& row : texts)
        if (equalIgnoringAsciiCase(row.languageCode, language)) return row;
    return texts[0];
}

} // namespace community

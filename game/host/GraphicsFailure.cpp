/*
 * Picks a translated sentence for the player's language and shows it through the host's message
 * box. The chosen language id is turned into a code, and the code is looked up in a fixed table
 * whose first entry serves as the fallback.
 */
#include "GraphicsFailure.h"  // beside this file

#include <string_view>

#include "app/LanguageIndex.h"
#include "bridge/HostCallbacks.h"

namespace {

// Both views point at string literals, which live as long as the program, so the table copies no
// text.
struct Words {
    std::string_view code;
    std::string_view text;
};

// The languages the page's own notices are written in too.
constexpr Words kWords[] = {
    {"en", "The graphics of this device cannot run the game. Updating its graphics driver may help."},
    {"de", "Die Grafik dieses Geräts kann das Spiel nicht ausführen. Ein neuer Grafiktreiber kann helfen."},
    {"fr", "Les graphismes de cet appareil ne peuvent pas faire tourner le jeu. Mettre à jour le pilote graphique peut aider."},
    {"es", "Los gráficos de este dispositivo no pueden ejecutar el juego. Actualizar el controlador gráfico puede ayudar."},
    {"it", "La grafica di questo dispositivo non può eseguire il gioco. Aggiornare il driver grafico può aiutare."},
    {"pt", "Os gráficos deste dispositivo não conseguem executar o jogo. Atualizar o driver gráfico pode ajudar."},
    {"nl", "De grafische kaart van dit apparaat kan het spel niet draaien. Een nieuwere grafische driver kan helpen."},
    {"ru", "Графика этого устройства не может запустить игру. Может помочь обновление графического драйвера."},
    {"tr", "Bu cihazın grafikleri oyunu çalıştıramıyor. Grafik sürücüsünü güncellemek yardımcı olabilir."},
    {"pl", "Grafika tego urządzenia nie może uruchomić gry. Pomóc może aktualizacja sterownika grafiki."},
    {"ar", "لا تستطيع رسومات هذا الجهاز تشغيل اللعبة. قد يساعد تحديث برنامج تشغيل الرسومات."},
    {"ja", "この端末のグラフィックスではゲームを動かせません。グラフィックドライバーを更新すると動くことがあります。"},
    {"ko", "이 기기의 그래픽으로는 게임을 실행할 수 없습니다. 그래픽 드라이버를 업데이트하면 도움이 될 수 있습니다."},
    {"zh", "此设备的图形功能无法运行游戏。更新显卡驱动程序可能会有帮助。"},
    {"hi", "इस डिवाइस के ग्राफ़िक्स यह गेम नहीं चला सकते। ग्राफ़िक्स ड्राइवर अपडेट करने से मदद मिल सकती है।"},
};

}  // namespace

// The match is exact and case-sensitive: "de" finds the German sentence, while "DE" or "de-AT"
// falls through to the fallback.
std::string graphicsFailureText(const std::string& languageCode) {
    for (const Words& w : kWords)
        if (w.code == languageCode) return std::string(w.text);
    // The English entry must stay first in the table, since this line takes whatever stands there.
    return std::string(kWords[0].text);
}

void showGraphicsFailure() {
    const int id = chosenLanguageID();
    // The id is checked before it serves as an index, because a negative one would turn into a
    // huge size_t. An invalid id gives English.
    const std::string code = isValidLanguageID(id) ? std::string(languageCodes()[static_cast<size_t>(id)]) : "en";
    bridge::showMessage("Dazzle Duo", graphicsFailureText(code));
}

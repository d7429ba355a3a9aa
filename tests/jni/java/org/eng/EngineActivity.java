package org.eng;

import com.bramblo.dazzleduo.Calls;

// Stand-in for the engine's activity.
public class EngineActivity {
    public static void showInterstitialAd() {
        Calls.record("EngineActivity.showInterstitialAd");
        Calls.maybeThrow();
    }

    public static void showMessageBox(String title, String text) {
        Calls.record("EngineActivity.showMessageBox(" + title + "|" + text + ")");
    }

    public static String getCurrentLanguage() {
        return Calls.language;
    }
}

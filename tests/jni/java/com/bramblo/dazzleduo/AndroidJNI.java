package com.bramblo.dazzleduo;

// Stand-in for the host's JNI class: the share sheet, and the native
// callbacks into the game.
public class AndroidJNI {
    public static void SaveImageAndroidJNI(String file) {
        Calls.record("AndroidJNI.SaveImageAndroidJNI(" + file + ")");
    }

    public static native void ScaleMyView(String pixels);
    public static native void isAdColonyAdAvailable();
    public static native void AdColonyVideoShown();
    public static native void saveShareCallback();
}

package org.zdengine.lib;

// The engine's renderer natives as the app's GL thread calls them.
public class EngineRenderer {
    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
}

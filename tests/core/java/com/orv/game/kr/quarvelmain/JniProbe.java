package com.orv.game.kr.quarvelmain;

import org.zdengine.lib.EngineRenderer;

// Drives the native library as the app would and prints what it saw, one "key=value" a line.
public class JniProbe {
    static native void setWritableDir(String dir);
    static native String bridgeCalls();
    static native String gameState();

    public static void main(String[] args) {
        System.load(args[0]);
        System.load(args[1]);
        setWritableDir(args[2]);
        EngineRenderer.nativeInit(960, 640);
        EngineRenderer.nativeRender();
        System.out.println(bridgeCalls());
        System.out.println("javaCalls=" + Quarvel.calls);

        TavJniMethod.resultInAppPayment(0, "fail");
        TavJniMethod.resultInAppConsume(true, "receipt-1");
        TavJniMethod.resultNoPayloadInAppPayment(3);
        TavJniMethod.resultYetNotConsumeItem(false, "pending");
        TavJniMethod.gameStartCallback();
        TavJniMethod.appExit();
        EngineRenderer.nativeRender();
        System.out.println("main=" + gameState());
        com.orv.game.kr.quarvelalt.TavJniMethod.resultInAppConsume(false, "receipt-2");
        EngineRenderer.nativeRender();
        System.out.println("alt=" + gameState());

        Quarvel.callRankingScene();
        EngineRenderer.nativeRender();
        EngineRenderer.nativeRender();
        System.out.println("lobby=" + gameState());
        Quarvel.Exit();
        EngineRenderer.nativeRender();
        System.out.println("exit=" + gameState());
    }
}

QLE2VQ0100Tournée de Nancy                00000001

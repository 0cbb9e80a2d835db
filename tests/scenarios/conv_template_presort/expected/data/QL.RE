QLE2VB0200Tournée Sud                     00000002
QLE1VA0100Tournée Nord                    00000001

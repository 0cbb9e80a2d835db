NRE1VA0100Tournée Nord                    00000001
NRE1VB0200Tournée Sud                     00000001

NRE1VA0100Tournée Nord                    00003002

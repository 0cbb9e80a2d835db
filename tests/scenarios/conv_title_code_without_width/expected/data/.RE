  E1VA0100Tournée VA01                    00000001

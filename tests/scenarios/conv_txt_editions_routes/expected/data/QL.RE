QLE1VA0100Tournée Nord                    00000003
QLE1VB0200Tournée Sud                     00000001
QLE2VA0101Tournée Nord                    00000002
QLE3VC0300VOITURE DE LIBELLE INCONNU      00000001
